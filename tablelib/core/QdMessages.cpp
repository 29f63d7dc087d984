/*
 * Fills message templates and throws them: QdFormat replaces each %s or %d with the next argument
 * text, and QdRaise throws the result as ECorvelError.
 */
#include "tablelib/core/QdMessages.h"

#include "tablelib/core/CorvelErrors.h"

std::string QdFormat(std::string_view message, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(message.size() + 32);
    auto arg = args.begin();
    for (size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '%' && i + 1 < message.size() &&
            (message[i + 1] == 's' || message[i + 1] == 'd')) {
            // A place holder with no argument left is dropped and surplus arguments are ignored,
            // so FileNotFound with no arguments gives "File  could not be found".
            if (arg != args.end()) {
                out.append(*arg);
                ++arg;
            }
            ++i;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

void QdRaise(std::string_view message, std::initializer_list<std::string_view> args)
{
    throw ECorvelError(QdFormat(message, args));
}
