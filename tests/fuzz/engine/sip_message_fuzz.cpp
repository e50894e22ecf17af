// A SIP message as the user agent receives it on its port: parsed and written back.
#include <osipparser2/osip_message.h>
#include <osipparser2/osip_parser.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    parser_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The agent hands the parser a terminated copy of the datagram.
    const std::string text(reinterpret_cast<const char*>(data), size);
    osip_message_t* message = nullptr;
    if (osip_message_init(&message) != 0) return 0;
    if (osip_message_parse(message, text.c_str(), text.size()) == 0) {
        char* out = nullptr;
        size_t length = 0;
        if (osip_message_to_str(message, &out, &length) == 0) osip_free(out);
    }
    osip_message_free(message);
    return 0;
}
