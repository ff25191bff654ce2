// The addresses of a demo service on 127.0.0.1 at port: the search page, the
// content servers (the result page numbers its server 0, so the host comes
// out as 127.0.0.1) and the radio directory.
#pragma once

#include <string>

#include "state/WebAddresses.h"

inline WebAddresses DemoServiceAddresses(int port) {
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    return {base, "http://127.0.", "1:" + std::to_string(port), base};
}
