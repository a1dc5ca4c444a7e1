// Finds circles among the project's units. A unit is a header and the source
// file of the same base name in the same folder (either may be missing); unit
// A depends on unit B when a file of A writes `#include "..."` naming a file of
// B. Every strongly connected component of more than one unit is a circle: it
// is printed with one closed walk through all its units, and any circle that
// --allow does not name makes the exit status 1.
//
//   includecycles [--root DIR] [--allow FOLDER:UNIT,UNIT...]... [--folders LIST]
//                 [--outside FOLDER]... [FOLDER...]
//
// The folders are read relative to the root (default: the current folder),
// each one level deep. LIST (a path from the root; without any folder named,
// cmake/source-folders.txt) names folders one a line as "KIND FOLDER", '#'
// starting a comment; each is read with every folder inside it, and a folder
// at the top of the root that holds sources but is neither in LIST nor named
// by --outside (a build folder) nor hidden makes the exit status 2. An include
// resolves as the compiler resolves it: beside the including file first, then
// from the root ("platform/vcl/Forms.h"). Includes of files outside the
// folders read (system and generated headers) are no edges.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const DefaultList = "cmake/source-folders.txt";

bool IsHeader(const std::string& ext) { return ext == ".h" || ext == ".hpp"; }
bool IsSource(const std::string& ext) { return ext == ".cpp" || ext == ".cc" || ext == ".c"; }

struct Unit {
    std::string Folder;              // relative to the root, '/'-separated
    std::string Name;                // the base name
    std::vector<std::string> Files;  // relative paths of its header and source
    std::set<int> Uses;              // units its files include
};

struct Project {
    fs::path Root;
    std::vector<Unit> Units;
    std::map<std::string, int> UnitOfFile;  // relative path -> unit index
};

std::string Relative(const fs::path& root, const fs::path& p)
{
    return p.lexically_relative(root).lexically_normal().generic_string();
}

// The folders named on the command line, a trailing "/*" standing for every
// folder directly inside.
std::vector<std::string> ExpandFolders(const fs::path& root, const std::vector<std::string>& named)
{
    std::vector<std::string> out;
    for (const std::string& f : named) {
        if (f.size() > 2 && f.compare(f.size() - 2, 2, "/*") == 0) {
            const fs::path parent = root / f.substr(0, f.size() - 2);
            std::vector<std::string> inside;
            std::error_code ec;
            for (const fs::directory_entry& e : fs::directory_iterator(parent, ec))
                if (e.is_directory())
                    inside.push_back(Relative(root, e.path()));
            std::sort(inside.begin(), inside.end());
            out.insert(out.end(), inside.begin(), inside.end());
        } else {
            out.push_back(fs::path(f).lexically_normal().generic_string());
        }
    }
    return out;
}

bool HoldsSources(const fs::path& folder)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (IsHeader(ext) || IsSource(ext)))
            return true;
    }
    return false;
}

// The folders of the list file, each with every folder inside it; fails with
// a message on a top folder of the root that holds sources and is not listed.
bool ReadList(const fs::path& root, const std::string& list, const std::set<std::string>& outside,
              std::vector<std::string>& out)
{
    std::ifstream in(root / list);
    if (!in) {
        std::fprintf(stderr, "includecycles: cannot read %s\n", list.c_str());
        return false;
    }
    std::set<std::string> tops;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const size_t kind = line.find_first_not_of(" \t\r");
        if (kind == std::string::npos)
            continue;
        const size_t gap = line.find_first_of(" \t", kind);
        const size_t at = gap == std::string::npos ? gap : line.find_first_not_of(" \t\r", gap);
        if (at == std::string::npos) {
            std::fprintf(stderr, "includecycles: %s: no folder on the line \"%s\"\n", list.c_str(), line.c_str());
            return false;
        }
        const std::string folder =
            fs::path(line.substr(at, line.find_first_of(" \t\r", at) - at)).lexically_normal().generic_string();
        tops.insert(folder.substr(0, folder.find('/')));
        out.push_back(folder);
        std::vector<std::string> inside;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory())
                inside.push_back(Relative(root, it->path()));
        std::sort(inside.begin(), inside.end());
        out.insert(out.end(), inside.begin(), inside.end());
    }
    std::vector<std::string> unlisted;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(root, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_directory() && name[0] != '.' && !tops.count(name) && !outside.count(name) && HoldsSources(e.path()))
            unlisted.push_back(name);
    }
    std::sort(unlisted.begin(), unlisted.end());
    for (const std::string& name : unlisted)
        std::fprintf(stderr, "includecycles: %s holds sources but %s does not list it\n", name.c_str(), list.c_str());
    return unlisted.empty();
}

void CollectUnits(Project& project, const std::vector<std::string>& folders)
{
    std::map<std::string, int> unitOfKey;
    for (const std::string& folder : folders) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(project.Root / folder, ec))
            if (e.is_regular_file())
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string ext = file.extension().string();
            if (!IsHeader(ext) && !IsSource(ext))
                continue;
            const std::string name = file.stem().string();
            const std::string key = folder + "/" + name;
            auto [it, added] = unitOfKey.emplace(key, static_cast<int>(project.Units.size()));
            if (added)
                project.Units.push_back({folder, name, {}, {}});
            const std::string rel = Relative(project.Root, file);
            project.Units[it->second].Files.push_back(rel);
            project.UnitOfFile[rel] = it->second;
        }
    }
}

// The quoted includes of one file, skipping those inside block comments.
std::vector<std::string> QuotedIncludes(const fs::path& file)
{
    std::vector<std::string> out;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    bool inComment = false;
    while (std::getline(in, line)) {
        // Blank out comments so that only code is left on the line.
        std::string code;
        for (size_t i = 0; i < line.size(); ++i) {
            if (inComment) {
                if (line.compare(i, 2, "*/") == 0) {
                    inComment = false;
                    ++i;
                }
                continue;
            }
            if (line.compare(i, 2, "/*") == 0) {
                inComment = true;
                ++i;
                continue;
            }
            if (line.compare(i, 2, "//") == 0)
                break;
            code += line[i];
        }
        size_t i = code.find_first_not_of(" \t");
        if (i == std::string::npos || code[i] != '#')
            continue;
        i = code.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || code.compare(i, 7, "include") != 0)
            continue;
        i = code.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || code[i] != '"')
            continue;
        const size_t end = code.find('"', i + 1);
        if (end != std::string::npos)
            out.push_back(code.substr(i + 1, end - i - 1));
    }
    return out;
}

void CollectEdges(Project& project)
{
    for (size_t u = 0; u < project.Units.size(); ++u) {
        for (const std::string& rel : project.Units[u].Files) {
            const fs::path file = project.Root / rel;
            for (const std::string& inc : QuotedIncludes(file)) {
                for (const fs::path& candidate : {file.parent_path() / inc, project.Root / inc}) {
                    if (!fs::is_regular_file(candidate))
                        continue;
                    auto it = project.UnitOfFile.find(Relative(project.Root, candidate));
                    if (it != project.UnitOfFile.end() && it->second != static_cast<int>(u))
                        project.Units[u].Uses.insert(it->second);
                    break;
                }
            }
        }
    }
}

// Tarjan's strongly connected components.
class Components {
public:
    explicit Components(const std::vector<Unit>& units)
        : m_Units(units), m_Index(units.size(), -1), m_Low(units.size(), 0), m_OnStack(units.size(), false)
    {
        for (size_t v = 0; v < units.size(); ++v)
            if (m_Index[v] < 0)
                Visit(static_cast<int>(v));
    }
    const std::vector<std::vector<int>>& All() const { return m_Components; }

private:
    void Visit(int v)
    {
        m_Index[v] = m_Low[v] = m_Next++;
        m_Stack.push_back(v);
        m_OnStack[v] = true;
        for (int w : m_Units[v].Uses) {
            if (m_Index[w] < 0) {
                Visit(w);
                m_Low[v] = std::min(m_Low[v], m_Low[w]);
            } else if (m_OnStack[w]) {
                m_Low[v] = std::min(m_Low[v], m_Index[w]);
            }
        }
        if (m_Low[v] != m_Index[v])
            return;
        std::vector<int> component;
        int w;
        do {
            w = m_Stack.back();
            m_Stack.pop_back();
            m_OnStack[w] = false;
            component.push_back(w);
        } while (w != v);
        m_Components.push_back(component);
    }

    const std::vector<Unit>& m_Units;
    std::vector<int> m_Index, m_Low;
    std::vector<bool> m_OnStack;
    std::vector<int> m_Stack;
    int m_Next = 0;
    std::vector<std::vector<int>> m_Components;
};

// The shortest path inside the component from `from` to the nearest unit that
// `wanted` accepts, without `from` itself.
template <class Wanted>
std::vector<int> PathTo(const std::vector<Unit>& units, const std::set<int>& inside, int from, Wanted wanted)
{
    std::map<int, int> cameFrom{{from, -1}};
    std::vector<int> queue{from};
    for (size_t q = 0; q < queue.size(); ++q) {
        for (int w : units[queue[q]].Uses) {
            if (!inside.count(w) || cameFrom.count(w))
                continue;
            cameFrom[w] = queue[q];
            if (wanted(w)) {
                std::vector<int> path;
                for (int x = w; x != from; x = cameFrom[x])
                    path.push_back(x);
                std::reverse(path.begin(), path.end());
                return path;
            }
            queue.push_back(w);
        }
    }
    return {};
}

// A closed walk from the component's first unit by name through every unit
// of it and back: shortest hops to the nearest unit not yet seen, then home.
std::vector<int> ClosedWalk(const std::vector<Unit>& units, const std::vector<int>& component)
{
    const std::set<int> inside(component.begin(), component.end());
    const auto byName = [&](int a, int b) {
        return units[a].Folder + "/" + units[a].Name < units[b].Folder + "/" + units[b].Name;
    };
    const int start = *std::min_element(component.begin(), component.end(), byName);
    std::vector<int> walk{start};
    std::set<int> seen{start};
    while (seen.size() < inside.size()) {
        const std::vector<int> hop = PathTo(units, inside, walk.back(), [&](int w) { return !seen.count(w); });
        if (hop.empty())
            break;  // cannot happen inside a strongly connected component
        for (int w : hop) {
            walk.push_back(w);
            seen.insert(w);
        }
    }
    const std::vector<int> home = PathTo(units, inside, walk.back(), [&](int w) { return w == start; });
    walk.insert(walk.end(), home.begin(), home.end());
    return walk;
}

std::string Describe(const std::vector<Unit>& units, const std::vector<int>& walk)
{
    bool oneFolder = true;
    for (int u : walk)
        oneFolder = oneFolder && units[u].Folder == units[walk[0]].Folder;
    std::string out = oneFolder ? units[walk[0]].Folder + ": " : "";
    for (size_t i = 0; i < walk.size(); ++i) {
        if (i > 0)
            out += " -> ";
        out += oneFolder ? units[walk[i]].Name : units[walk[i]].Folder + "/" + units[walk[i]].Name;
    }
    return out;
}

// "FOLDER:A,B" -> {"FOLDER/A", "FOLDER/B"}; a name with a slash is one of
// another folder, from the root: "app:AboutUnit,bitset/BitSet_U".
bool ParseAllowed(const std::string& text, std::set<std::string>& out)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    const std::string folder = fs::path(text.substr(0, colon)).lexically_normal().generic_string();
    std::string names = text.substr(colon + 1) + ",";
    for (size_t at = 0, comma; (comma = names.find(',', at)) != std::string::npos; at = comma + 1)
        if (comma > at)
        {
            const std::string name = names.substr(at, comma - at);
            out.insert(name.find('/') == std::string::npos ? folder + "/" + name : name);
        }
    return out.size() >= 2;
}

int Usage()
{
    std::fprintf(stderr, "usage: includecycles [--root DIR] [--allow FOLDER:UNIT,UNIT...]... [--folders LIST]\n"
                         "                    [--outside FOLDER]... [FOLDER...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Project project;
    project.Root = ".";
    std::vector<std::set<std::string>> allowed;
    std::vector<std::string> named;
    std::string list;
    std::set<std::string> outside;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            project.Root = argv[++i];
        } else if (arg == "--allow" && i + 1 < argc) {
            std::set<std::string> set;
            if (!ParseAllowed(argv[++i], set))
                return Usage();
            allowed.push_back(set);
        } else if (arg == "--folders" && i + 1 < argc) {
            list = argv[++i];
        } else if (arg == "--outside" && i + 1 < argc) {
            outside.insert(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            named.push_back(arg);
        }
    }
    if (!fs::is_directory(project.Root)) {
        std::fprintf(stderr, "includecycles: %s is not a folder\n", project.Root.string().c_str());
        return 2;
    }
    project.Root = fs::canonical(project.Root);
    if (named.empty() && list.empty())
        list = DefaultList;
    std::vector<std::string> folders = ExpandFolders(project.Root, named);
    if (!list.empty() && !ReadList(project.Root, list, outside, folders))
        return 2;
    std::set<std::string> seen;
    folders.erase(std::remove_if(folders.begin(), folders.end(),
                                 [&](const std::string& f) { return !seen.insert(f).second; }),
                  folders.end());
    for (const std::string& folder : folders)
        if (!fs::is_directory(project.Root / folder)) {
            std::fprintf(stderr, "includecycles: no folder %s\n", folder.c_str());
            return 2;
        }

    CollectUnits(project, folders);
    CollectEdges(project);

    std::vector<std::string> circles, allowedCircles;
    const std::vector<std::vector<int>> components = Components(project.Units).All();
    for (const std::vector<int>& component : components) {
        if (component.size() < 2)
            continue;
        std::set<std::string> members;
        for (int u : component)
            members.insert(project.Units[u].Folder + "/" + project.Units[u].Name);
        const std::string line = Describe(project.Units, ClosedWalk(project.Units, component));
        if (std::find(allowed.begin(), allowed.end(), members) != allowed.end())
            allowedCircles.push_back(line + "  (allowed)");
        else
            circles.push_back(line);
    }
    std::sort(circles.begin(), circles.end());
    for (const std::string& line : allowedCircles)
        std::printf("%s\n", line.c_str());
    for (const std::string& line : circles)
        std::printf("%s\n", line.c_str());
    if (circles.empty()) {
        std::printf("no include circles among %zu units (%zu allowed)\n", project.Units.size(),
                    allowedCircles.size());
        return 0;
    }
    std::printf("%zu include circle%s among %zu units\n", circles.size(), circles.size() == 1 ? "" : "s",
                project.Units.size());
    return 1;
}
