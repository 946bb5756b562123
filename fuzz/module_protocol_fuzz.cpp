// Feeds arbitrary bytes, as a module would write them on its stdout, to the
// line framing and the message decoding of the module protocol. Nothing may
// crash; the lines do not depend on how the bytes are cut into reads; a
// decoded answer or post must survive being written out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "modules/module_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orva;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A small limit, so that inputs of a few KB reach the broken stream too.
    constexpr std::size_t kLimit = 300;
    LineFramer whole(kLimit), pieces(kLimit);
    std::vector<std::string> lines, pieceLines;
    const bool wholeOk = whole.feed(bytes, lines);
    const std::size_t step = size > 0 ? data[size - 1] % 13 + 1 : 1;
    bool piecesOk = true;
    for (std::size_t at = 0; at < size; at += step)
        piecesOk = pieces.feed(bytes.substr(at, step), pieceLines) && piecesOk;
    if (wholeOk != piecesOk || lines != pieceLines || whole.pending() != pieces.pending())
        std::abort();

    for (const auto& line : lines) {
        if (line.size() > kLimit || line.find('\n') != std::string::npos) std::abort();
        ModuleMessage m = DecodeModuleMessage(line);
        if (m.kind == ModuleMessage::Kind::Result) {
            // What the host may pass on: a request made from the answer.
            std::string again = EncodeModuleRequest(m.id, "set", {{"value", m.result}});
            if (again.empty() || again.back() != '\n' || again.find('\n') != again.size() - 1)
                std::abort();
        }
    }
    // The whole input as one line, as a module without line ends sends it.
    (void)DecodeModuleMessage(bytes);
    return 0;
}
