// Where the program finds the services it talks to. Start-up hands the
// addresses the program was built with (cache variables
// MELOVIA_SEARCH_SERVICE_BASE_URL and so on) to the state record; tests hand
// in those of a service of their own.
#pragma once

#include <string>

struct WebAddresses {
    // Scheme and host of the audio search service, without a trailing slash.
    std::string searchServiceBaseUrl;
    // Scheme of the content servers and the fixed start of their host names.
    std::string contentHostPrefix;
    // The rest of a content server's host name, behind its number and a dot.
    std::string contentServerDomain;
    // Scheme and host of the internet radio directory, without a trailing slash.
    std::string radioDirectoryBaseUrl;
};

WebAddresses CompiledInWebAddresses();
