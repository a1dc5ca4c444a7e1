// The include-circle tool run on small trees written to a scratch folder: what
// it prints and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/IniTestSupport.h"

namespace {

// What one run of the tool left behind. Status keeps -1 when the pipe could not be opened or the
// process was ended by a signal. No case expects that value, so such a run cannot pass as a
// result.
struct ToolRun {
    int Status = -1;
    std::string Output;
};

ToolRun RunTool(const std::string& root, const std::string& args)
{
    const std::string command =
        std::string(QUILLMERE_BINARY_DIR) + "/includecycles --root '" + root + "' " + args + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    // Read to the end before closing: closing early would cut the output short and could end the
    // tool with SIGPIPE. The buffer gets no terminating zero, hence the append by length.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: an exit with 1 arrives as 256 on Linux. A
    // tool that is not there shows as 127, the shell's own code, which matches no case either.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// One tree and what the tool must say about it. Status is 0 when no circle is left beyond the
// allowed ones, 1 when one is, and 2 when the run is refused. Output is compared whole, so
// wording, line order and final newline all count.
struct TreeCase {
    const char* What;
    std::vector<std::pair<const char*, const char*>> Files;  // path, text
    const char* Args;
    int Status;
    const char* Output;
};

const TreeCase TreeCases[] = {
    {"a chain is no circle; a header-only and a source-only unit count once each",
     {{"x/Main.cpp", "#include \"x/G.h\"\n"},
      {"x/G.h", "#pragma once\n"},
      {"x/G.cpp", "#include \"x/G.h\"\n#include \"x/H.h\"\n"},
      {"x/H.h", "#pragma once\n"}},
     "x", 0, "no include circles among 3 units (0 allowed)\n"},
    {"three units round a circle, one edge from a header, two from sources",
     {{"a/A.h", "#include \"a/B.h\"\n"},
      {"a/B.h", "#pragma once\n"},
      {"a/B.cpp", "#include \"a/B.h\"\n#include \"a/C.h\"\n"},
      {"a/C.h", "#pragma once\n"},
      {"a/C.cpp", "  #  include \"a/A.h\"  // spaced out\n"}},
     "a", 1, "a: A -> B -> C -> A\n1 include circle among 3 units\n"},
    {"a header-only unit closes a circle",
     {{"x/G.h", "#pragma once\n"},
      {"x/G.cpp", "#include \"x/H.h\"\n"},
      {"x/H.h", "#include \"x/G.h\"\n"}},
     "x", 1, "x: G -> H -> G\n1 include circle among 2 units\n"},
    {"the allowed pair passes and is named",
     {{"vcl/Controls.h", "#pragma once\n"},
      {"vcl/Controls.cpp", "#include \"vcl/Forms.h\"\n"},
      {"vcl/Forms.h", "#include \"vcl/Controls.h\"\n"},
      {"vcl/Menus.h", "#include \"vcl/Forms.h\"\n"}},
     "--allow vcl:Controls,Forms vcl", 0,
     "vcl: Controls -> Forms -> Controls  (allowed)\nno include circles among 3 units (1 allowed)\n"},
    {"the same pair fails when not allowed",
     {{"vcl/Controls.cpp", "#include \"vcl/Forms.h\"\n"}, {"vcl/Forms.h", "#include \"vcl/Controls.h\"\n"},
      {"vcl/Controls.h", ""}},
     "vcl", 1, "vcl: Controls -> Forms -> Controls\n1 include circle among 2 units\n"},
    {"a third unit in the pair's circle is not excused by the allowance",
     {{"vcl/Controls.cpp", "#include \"vcl/Forms.h\"\n"},
      {"vcl/Controls.h", ""},
      {"vcl/Forms.h", "#include \"vcl/Controls.h\"\n#include \"vcl/Hints.h\"\n"},
      {"vcl/Hints.h", ""},
      {"vcl/Hints.cpp", "#include \"vcl/Forms.h\"\n"}},
     "--allow vcl:Controls,Forms vcl", 1,
     "vcl: Controls -> Forms -> Hints -> Forms -> Controls\n1 include circle among 3 units\n"},
    {"the walk visits every unit of a circle that branches",
     {{"s/Hub.h", "#include \"s/A.h\"\n#include \"s/B.h\"\n"},
      {"s/A.h", "#include \"s/Hub.h\"\n"},
      {"s/B.h", "#include \"s/Hub.h\"\n"}},
     "s", 1, "s: A -> Hub -> B -> Hub -> A\n1 include circle among 3 units\n"},
    {"a circle across folders names the folders; two circles are two lines",
     {{"a/A.cpp", "#include \"b/B.h\"\n"},
      {"a/A.h", ""},
      {"b/B.cpp", "#include \"a/A.h\"\n"},
      {"b/B.h", ""},
      {"b/P.h", "#include \"b/Q.h\"\n"},
      {"b/Q.h", "#include \"b/P.h\"\n"}},
     "a b", 1, "a/A -> b/B -> a/A\nb: P -> Q -> P\n2 include circles among 4 units\n"},
    {"an allowance names a unit of another folder by its path from the root",
     {{"a/A.cpp", "#include \"b/B.h\"\n"},
      {"a/A.h", ""},
      {"b/B.cpp", "#include \"a/A.h\"\n"},
      {"b/B.h", ""}},
     "--allow a:A,b/B a b", 0, "a/A -> b/B -> a/A  (allowed)\nno include circles among 2 units (1 allowed)\n"},
    {"an include beside the file resolves; commented, angled and unknown includes are no edges",
     {{"t/Foo.cpp", "#include \"Support.h\"\n"},
      {"t/Support.h", "// for the tests in t/*\n#include \"t/Foo.h\"\n"},
      {"t/Foo.h", "// #include \"t/Bar.h\"\n/* start\n#include \"t/Bar.h\"\n*/\n#include <t/Bar.h>\n"
                  "#include \"generated/Table.h\"\n"},
      {"t/Bar.h", "#include \"t/Foo.h\"\n"}},
     "t", 1, "t: Foo -> Support -> Foo\n1 include circle among 3 units\n"},
    {"a folder/* reads every folder inside, one level each",
     {{"platform/p/X.h", "#include \"platform/q/Y.h\"\n"},
      {"platform/q/Y.h", ""},
      {"platform/q/Y.cpp", "#include \"platform/p/X.h\"\n"},
      {"platform/q/deep/Z.h", "#include \"platform/p/X.h\"\n"}},
     "'platform/*'", 1, "platform/p/X -> platform/q/Y -> platform/p/X\n1 include circle among 2 units\n"},
    {"a listed folder is read with the folders inside it, at any depth",
     {{"list.txt", "# kinds and folders\nunit a\n\nplatform p  # a layer\n"},
      {"a/A.h", ""},
      {"p/q/deep/Z.h", "#include \"p/q/Y.h\"\n"},
      {"p/q/Y.h", "#include \"p/q/deep/Z.h\"\n"}},
     "--folders list.txt", 1, "p/q/Y -> p/q/deep/Z -> p/q/Y\n1 include circle among 3 units\n"},
    {"a folder that holds sources but is not listed fails; one outside the check does not",
     {{"list.txt", "unit a\n"},
      {"a/A.h", ""},
      {"new/deep/N.cpp", ""},
      {"build/gen/G.cpp", ""},
      {"data/readme.txt", ""}},
     "--folders list.txt --outside build", 2, "includecycles: new holds sources but list.txt does not list it\n"},
};

TEST(IncludeCycles, TreesOfUnits)
{
    for (const TreeCase& c : TreeCases) {
        SCOPED_TRACE(c.What);
        // A new folder for each case: many trees share paths such as a/A.h, and files left from an
        // earlier case would change the unit counts and add edges.
        initest::TempDir tree;
        for (const auto& [path, text] : c.Files) {
            // Makes the whole chain of folders, as for p/q/deep/Z.h, and does nothing for those
            // already there.
            std::filesystem::create_directories(std::filesystem::path(tree.File(path)).parent_path());
            initest::WriteFile(tree.File(path), text);
        }
        const ToolRun run = RunTool(tree.Path(), c.Args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_EQ(run.Output, c.Output);
    }
}

TEST(IncludeCycles, BadArgumentsAreRefused)
{
    initest::TempDir tree;
    // The folder exists, so the first three argument lists are not refused merely for naming a
    // missing one.
    std::filesystem::create_directories(tree.File("a"));
    // In turn: an allowance without units, an allowance of a single unit, an unknown option, and a
    // folder that is not there.
    for (const char* args : {"--allow vcl a", "--allow vcl:Forms a", "--frob a", "missing"}) {
        SCOPED_TRACE(args);
        // Only the status is checked, so the messages may be reworded. The 2 keeps a refusal apart
        // from a circle found, which is 1.
        EXPECT_EQ(RunTool(tree.Path(), args).Status, 2);
    }
}

} // namespace
