/*
 * Presents facts about a Linux machine as string values under two read-only registry keys.
 * QueryValue asks Value for the text and then applies the registry's size protocol; Value
 * normalizes the key and picks a source by value name: a small file, the environment, the kernel
 * release or the password entry. The parsing rules are free functions without state, and the live
 * inputs are replaceable members of MachineFactsInputs. Nothing is cached, so each query reads its
 * source afresh. Missing and empty facts alike end as "file not found".
 */
#include "platform/win32/MachineFacts.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

const char* const kPolicyKey = "software\\microsoft\\windows\\currentversion\\policies\\system";
const char* const kVersionKey = "software\\microsoft\\windows nt\\currentversion";

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The path in lower case with its empty components dropped.
std::string NormalKey(const std::string& path)
{
    // Leading, doubled and trailing separators all vanish: "\Software\\Microsoft\" becomes
    // "software\microsoft". The key constants are written in this form, so plain string comparison
    // is enough.
    std::string out;
    std::istringstream in(Lower(path));
    std::string part;
    while (std::getline(in, part, '\\')) {
        if (part.empty())
            continue;
        if (!out.empty())
            out += '\\';
        out += part;
    }
    return out;
}

// Whether key is one of the two keys or one of their parents.
bool IsKnownKey(const std::string& key)
{
    // A parent must end where a separator stands in the full key, so "software\microsoft" matches
    // but "software\micro" does not. The index is in range because a key that passes the prefix
    // test without being equal is shorter than full. The empty key counts as the root.
    for (const std::string full : {kPolicyKey, kVersionKey})
        if (key.empty() || key == full || (full.compare(0, key.size(), key) == 0 && full[key.size()] == '\\'))
            return true;
    return false;
}

std::optional<std::string> NonEmpty(std::optional<std::string> text)
{
    if (text && text->empty())
        return std::nullopt;
    return text;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

} // namespace

// ---------------------------------------------------------------------------
// The rules

std::map<std::string, std::string> ParseShellAssignments(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t i = 0;
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        if (i == line.size() || line[i] == '#')
            continue;
        const std::size_t eq = line.find('=', i);
        if (eq == std::string::npos || eq == i)
            continue;
        const std::string key = line.substr(i, eq - i);
        // Only letters, digits and underscores may stand before the "=", so "export A=b" and "A
        // =b" are dropped whole.
        bool valid = true;
        for (char c : key)
            valid = valid && (IsAlnum(c) || c == '_');
        if (!valid)
            continue;
        // Shell quoting: single quotes keep everything, double quotes and bare text
        // take a backslash as an escape of the next character; an unquoted blank ends.
        std::string value;
        char quote = 0;
        for (std::size_t k = eq + 1; k < line.size(); ++k) {
            const char c = line[k];
            if (quote == '\'') {
                if (c == '\'')
                    quote = 0;
                else
                    value += c;
            } else if (c == '\\' && k + 1 < line.size()) {
                // This is tested before the double-quote branch, so an escaped quote inside double
                // quotes does not close them. A backslash that ends the line has nothing to escape
                // and falls through to be kept as text.
                value += line[++k];
            } else if (quote == '"') {
                if (c == '"')
                    quote = 0;
                else
                    value += c;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (IsSpace(c)) {
                break;
            } else {
                value += c;
            }
        }
        // A later assignment to the same name replaces the earlier one. A quote left open ends
        // with its line, as values never span lines.
        values[key] = value;
    }
    return values;
}

// Turns a login banner into one line of plain text by dropping backslash escapes, terminal
// sequences and control characters, then joining the remaining words with single spaces. The raw
// text "Welcome \S{NAME} to \n" comes out as "Welcome to".
std::string IssueText(const std::string& text)
{
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            if (i + 1 == text.size())
                break;
            const char next = text[++i];
            if (!IsAlnum(next)) {
                // "\\" is a backslash; a backslash at the end of a line just goes.
                if (next == '\n' || next == '\r')
                    kept += ' ';
                else
                    kept += next;
                continue;
            }
            // An escape: drop it with its {argument} when one follows on its line.
            if (i + 1 < text.size() && text[i + 1] == '{') {
                // The search stops at a newline too, so an unclosed brace cannot swallow the
                // following lines; then only the escape letter goes and the brace stays as text.
                const std::size_t close = text.find_first_of("}\n", i + 1);
                if (close != std::string::npos && text[close] == '}')
                    i = close;
            }
            continue;
        }
        if (c == '\x1b') {
            // ESC [ parameters final-byte, or ESC and one character.
            if (i + 1 < text.size() && text[i + 1] == '[') {
                // The scan stops on the final byte, and the loop's own increment steps over it. An
                // unfinished sequence runs to the end of the text.
                i += 2;
                while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7E))
                    ++i;
            } else {
                ++i;
            }
            continue;
        }
        // Where char is signed, bytes from 0x80 up would be negative and look like control
        // characters; the cast keeps them, so UTF-8 text survives.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && !IsSpace(c)) || u == 0x7F)
            continue;
        kept += c;
    }

    std::string out;
    std::istringstream words(kept);
    std::string word;
    while (words >> word) {
        if (!out.empty())
            out += ' ';
        out += word;
    }
    return out;
}

std::string FullName(const MachineFactsInputs::User& user)
{
    // Only the part before the first comma is the name: "Guest User,Room 4" gives "Guest User".
    // Without a comma, find returns npos and substr takes the whole field. A blank name falls back
    // to the login.
    std::string name = user.Gecos.substr(0, user.Gecos.find(','));
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos)
        return user.Login;
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

bool HasGraphicalSession(const std::function<std::optional<std::string>(const std::string&)>& getEnv)
{
    auto set = [&](const char* name) {
        const auto v = getEnv(name);
        return v && !v->empty();
    };
    // A display variable that is set but empty does not count. The session type is consulted only
    // when neither display variable decides.
    if (set("DISPLAY") || set("WAYLAND_DISPLAY"))
        return true;
    const auto type = getEnv("XDG_SESSION_TYPE");
    return type && (Lower(*type) == "x11" || Lower(*type) == "wayland");
}

// ---------------------------------------------------------------------------
// The live inputs

std::optional<std::string> ReadEnvironment(const std::string& name)
{
    const char* v = std::getenv(name.c_str());
    if (!v)
        return std::nullopt;
    return std::string(v);
}

std::optional<std::string> ReadSmallFile(const std::string& path)
{
    constexpr std::size_t kLimit = 64 * 1024;
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before fstat could
    // reject it as not a regular file.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> text;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.emplace();
        char buffer[4096];
        // Longer files are cut at the limit, not refused. An error midway discards what was read,
        // whereas an empty file yields an empty string, which callers can tell from a failure.
        while (text->size() < kLimit) {
            const ssize_t n = read(fd, buffer, std::min(sizeof buffer, kLimit - text->size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                text.reset();
            if (n <= 0)
                break;
            text->append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return text;
}

std::optional<MachineFactsInputs::User> ReadPasswordEntry()
{
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (true) {
        const int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
        // The buffer doubles while the entry does not fit: from 16384 bytes, six doublings reach
        // the 1 MiB cap, after which ERANGE counts as failure.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !found)
            return std::nullopt;
        // The entry's pointers lead into the local buffer, so the strings are copied before it
        // goes away.
        auto text = [](const char* s) { return std::string(s ? s : ""); };
        return MachineFactsInputs::User{text(found->pw_name), text(found->pw_gecos), text(found->pw_dir)};
    }
}

MachineFactsInputs MachineFactsInputs::Live()
{
    MachineFactsInputs inputs;
    inputs.GetEnv = ReadEnvironment;
    inputs.KernelRelease = []() -> std::optional<std::string> {
        struct utsname u {};
        if (uname(&u) != 0)
            return std::nullopt;
        return std::string(u.release);
    };
    inputs.CurrentUser = ReadPasswordEntry;
    return inputs;
}

// ---------------------------------------------------------------------------
// The source

MachineFactsSource::MachineFactsSource() : MachineFactsSource(MachineFactsInputs::Live()) {}

MachineFactsSource::MachineFactsSource(MachineFactsInputs inputs) : FInputs(std::move(inputs)) {}

bool MachineFactsSource::OpenKey(const std::string& path, REGSAM access)
{
    constexpr REGSAM kWriting = 0x0002 | 0x0004 | 0x0020 | 0x00010000 | 0x00040000 | 0x00080000;
    // Any one of these access bits refuses the open, even for a known key. Parent keys open as
    // well, though Value finds nothing in them.
    return (access & kWriting) == 0 && IsKnownKey(NormalKey(path));
}

std::optional<std::string> MachineFactsSource::Value(const std::string& path, const std::string& valueName) const
{
    const std::string key = NormalKey(path);
    const std::string name = Lower(valueName);
    auto env = [&](const std::string& variable) {
        return FInputs.GetEnv ? FInputs.GetEnv(variable) : std::nullopt;
    };
    auto osRelease = [&](const char* field) -> std::optional<std::string> {
        // The first readable file decides. If it lacks the field or leaves it empty, later files
        // are not consulted, so answers never mix two files.
        for (const std::string& file : FInputs.OsReleasePaths) {
            const auto text = ReadSmallFile(file);
            if (!text)
                continue;
            const auto values = ParseShellAssignments(*text);
            const auto it = values.find(field);
            if (it == values.end() || it->second.empty())
                return std::nullopt;
            return it->second;
        }
        return std::nullopt;
    };

    if (key == kPolicyKey) {
        if (name == "legalnoticetext") {
            const auto text = ReadSmallFile(FInputs.IssuePath);
            return text ? NonEmpty(IssueText(*text)) : std::nullopt;
        }
        return std::nullopt;
    }
    if (key != kVersionKey)
        return std::nullopt;
    if (name == "productname")
        return osRelease("PRETTY_NAME");
    if (name == "displayversion")
        return osRelease("VERSION");
    if (name == "editionid") {
        const auto variant = osRelease("VARIANT_ID");
        // The variant is preferred; the plain ID serves only when there is none.
        return variant ? variant : osRelease("ID");
    }
    if (name == "currentversion")
        return FInputs.KernelRelease ? NonEmpty(FInputs.KernelRelease()) : std::nullopt;
    if (name == "installationtype")
        return std::string(HasGraphicalSession(env) ? "Client" : "Server");
    if (name == "registeredowner") {
        // A password entry settles the answer, even when its name and login are both empty; the
        // environment is tried only when there is no entry.
        if (const auto user = FInputs.CurrentUser ? FInputs.CurrentUser() : std::nullopt)
            return NonEmpty(FullName(*user));
        for (const char* variable : {"USER", "LOGNAME"})
            if (auto login = NonEmpty(env(variable)))
                return login;
        return std::nullopt;
    }
    return std::nullopt;
}

LONG MachineFactsSource::QueryValue(const std::string& path, const std::string& valueName, DWORD* type, BYTE* data,
                                    DWORD* cbData)
{
    const auto value = Value(path, valueName);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    // The size includes the terminating zero, so "Client" needs 7 bytes. A null data pointer or a
    // short buffer reports that size and copies nothing; cbData itself must not be null once a
    // value exists.
    const DWORD size = static_cast<DWORD>(value->size() + 1);
    if (type)
        *type = REG_SZ;
    if (!data) {
        *cbData = size;
        return ERROR_SUCCESS;
    }
    if (*cbData < size) {
        *cbData = size;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value->c_str(), size);
    *cbData = size;
    return ERROR_SUCCESS;
}

std::unique_ptr<RegistrySource> MakeMachineFactsSource() { return std::make_unique<MachineFactsSource>(); }
