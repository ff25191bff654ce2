#include "state/WebAddresses.h"

// The four values arrive as compile definitions on this file alone, so a
// change of address rebuilds one object.
WebAddresses CompiledInWebAddresses() {
    return {MELOVIA_SEARCH_SERVICE_BASE_URL, MELOVIA_CONTENT_HOST_PREFIX,
            MELOVIA_CONTENT_SERVER_DOMAIN, MELOVIA_RADIO_DIRECTORY_BASE_URL};
}
