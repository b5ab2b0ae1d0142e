// Any bytes as the system bus's stream: the reader never crashes nor reads past what it was
// given, reads the same in any pieces, and every message it yields, written out again, reads
// back to the same bytes. The first byte picks the size of the pieces.
#include "platform/session/busmessage.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each message written out, then why the stream was refused, if it was.
std::vector<std::string> readInPieces(std::string_view stream, std::size_t piece)
{
    quill::BusMessageReader reader;
    std::vector<std::string> read;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        reader.feed(stream.substr(at, piece));
        while (std::optional<quill::BusMessage> message = reader.next()) {
            read.push_back(quill::marshalled(*message));
            if (message->bigEndian)
                continue;  // written out little-endian, its body would no longer match
            quill::BusMessageReader again;
            again.feed(read.back());
            const std::optional<quill::BusMessage> back = again.next();
            if (!back || quill::marshalled(*back) != read.back())
                std::abort();
        }
    }
    read.push_back(reader.error());
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view stream(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t piece = data[0] % 64 + 1;
    if (readInPieces(stream, stream.size() + 1) != readInPieces(stream, piece))
        std::abort();
    return 0;
}
