/*
 * Splits a command line into tokens at blanks outside quotes. The first token follows simpler
 * rules than the rest: its backslashes are literal and a quote in it only switches quoting.
 */
#include "platform/win32/Launch.h"

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    auto blank = [&](std::size_t i) { return line[i] == ' ' || line[i] == '\t'; };
    std::vector<std::string> tokens;
    std::size_t i = 0, n = line.size();
    bool first = true;
    for (;;) {
        while (i < n && blank(i))
            ++i;
        if (i == n)
            return tokens;
        std::string token;
        bool quoted = false;
        while (i < n && (quoted || !blank(i))) {
            if (line[i] == '\\' && !first) {
                // Backslashes are halved only before a quote: three and a quote give one backslash
                // and a literal quote, while two give one backslash and leave the quote to switch
                // quoting.
                std::size_t end = line.find_first_not_of('\\', i);
                std::size_t run = (end == std::string::npos ? n : end) - i;
                if (i + run < n && line[i + run] == '"') {
                    token.append(run / 2, '\\');
                    i += run;
                    if (run % 2) {
                        token += '"';
                        ++i;
                    }
                } else {
                    token.append(run, '\\');
                    i += run;
                }
            } else if (line[i] == '"') {
                if (quoted && !first && i + 1 < n && line[i + 1] == '"') {
                    token += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                token += line[i++];
            }
        }
        // An empty pair of quotes still yields a token, an empty one.
        tokens.push_back(token);
        first = false;
    }
}
