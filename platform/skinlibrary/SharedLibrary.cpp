/*
 * Owns one dlopen handle and closes it with dlclose when it is released, reassigned or destroyed.
 * Moves hand the handle over and leave the source empty, so each handle is closed at most once.
 */
#include "platform/skinlibrary/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace skinlibrary {

SharedLibrary::~SharedLibrary() { Release(); }

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

std::optional<SharedLibrary> SharedLibrary::Open(const std::filesystem::path& path) {
    // Bind everything now so a library with a missing dependency fails here, not mid-call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::nullopt;
    return SharedLibrary(handle);
}

std::optional<SharedLibrary> SharedLibrary::OpenKeptLoaded(const std::filesystem::path& path,
                                                            std::string& error) {
    // RTLD_NODELETE keeps the library mapped after dlclose. RTLD_LOCAL keeps its symbols from
    // being used to resolve libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* why = dlerror();
        // dlerror may return null, and a null pointer must not go into the string, hence the fixed
        // text.
        error = why != nullptr ? why : "cannot be loaded";
        return std::nullopt;
    }
    return SharedLibrary(handle);
}

void* SharedLibrary::Symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

void SharedLibrary::Release() {
    // The handle is cleared before dlclose, so a second Release or the destructor does nothing.
    if (handle_ != nullptr) dlclose(std::exchange(handle_, nullptr));
}

}  // namespace skinlibrary
