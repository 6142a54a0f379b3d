/*
 * Expands numbered placeholders in one left-to-right pass, copying other text as it is and
 * throwing FormatException on a malformed or out-of-range placeholder. Inserted arguments are not
 * scanned again, so braces in them stay literal.
 */
#include "engine/core/StringFormat.h"

#include "engine/core/Exceptions.h"

namespace engine {

std::string FormatIndexed(std::string_view fmt, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(fmt.size() + 16);
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c == '{') {
            if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            size_t close = fmt.find('}', i);
            if (close == std::string_view::npos) throw FormatException("Input string was not in a correct format.");
            std::string_view body = fmt.substr(i + 1, close - i - 1);
            // Text after a comma or colon is dropped: "{0:N2}" inserts argument 0 unchanged.
            size_t colon = body.find_first_of(",:");
            std::string_view digits = body.substr(0, colon);
            if (digits.empty()) throw FormatException("Input string was not in a correct format.");
            size_t index = 0;
            for (char d : digits) {
                if (d < '0' || d > '9') throw FormatException("Input string was not in a correct format.");
                index = index * 10 + static_cast<size_t>(d - '0');
            }
            if (index >= args.size())
                throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
            out += args[index];
            i = close;
        } else if (c == '}') {
            // A doubled closing brace gives one, and a lone one is copied. With argument "x",
            // "{{{0}}}" becomes "{x}": escape, placeholder, escape.
            if (i + 1 < fmt.size() && fmt[i + 1] == '}') ++i;
            out += '}';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace engine
