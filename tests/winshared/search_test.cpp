// The finder's pattern rules, start directory and the stepwise search over
// a prepared tree.
#include "tests/winshared/host_files.h"
#include "winfind/search_logic.h"
#include "winfind/search_walker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Case is ignored. A star runs up to the next dot or the end and never across a dot, and letters
// after it in the same part are skipped, which is why *b.txt matches a.txt. A question mark takes
// one character, even a dot, or nothing at the end of the name. The dot in *.* is required, so
// README does not match.
TEST(MatchPattern, Rules)
{
    const struct {
        const char* pattern;
        const char* name;
        int match;
    } cases[] = {
        {"*.*", "readme.txt", 1},   {"*.*", "README", 0},       {"*.*", "a.b", 1},
        {"a*", "abc", 1},           {"a*", "abc.txt", 0},       {"a*", "bac", 0},
        {"*.txt", "readme.txt", 1}, {"*.txt", "a.txt", 1},      {"*.txt", "a.txt2", 0},
        {"*.TXT", "readme.txt", 1}, {"READ*.T*", "readme.txt", 1},
        {"read?e.txt", "readme.txt", 1}, {"read?e.txt", "readme1.txt", 0},
        {"?", "a", 1},              {"?", "", 1},               {"abc?", "abc", 1},
        {"a?c", "a.c", 1},          {"ab?.txt", "ab", 0},       {"", "", 1},
        {"", "a", 0},               {"a", "", 0},               {"*", "anything", 1},
        {"*", "any.thing", 0},      {"x*.*", "xy.z", 1},        {"*b.txt", "a.txt", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.match, MatchPattern(c.pattern, c.name)) << c.pattern << " " << c.name;
}

TEST(StartFrom, OfTheCurrentDirectoryAndOfTheField)
{
    // The drive is dropped and the text always ends in one backslash, so a bare drive becomes the
    // root.
    const struct {
        const char* current;
        const char* startFrom;
    } currents[] = {{"C:\\TOOLS\\X", "\\TOOLS\\X\\"}, {"C:\\", "\\"}, {"c:", "\\"}, {"D:\\A\\", "\\A\\"}};
    for (const auto& c : currents) {
        char out[90];
        StartFromCurrent(c.current, out, sizeof out);
        EXPECT_STREQ(c.startFrom, out) << c.current;
    }
    const struct {
        const char* field;
        const char* startFrom;
        const char* root;
    } fields[] = {
        {"\\tools\\x", "\\tools\\", "\\tools"}, {"\\tools\\", "\\tools\\", "\\tools"},
        {"c:\\tools\\x\\", "\\tools\\x\\", "\\tools\\x"}, {"\\", "\\", ""},
        {"", "", "e:"}, {"tools", "", "e:"}, {"d:", "", "e:"},
    };
    for (const auto& f : fields) {
        char startFrom[90], root[90];
        StartFromField(f.field, startFrom, sizeof startFrom);
        EXPECT_STREQ(f.startFrom, startFrom) << f.field;
        SearchRoot(startFrom, 'e', root, sizeof root);
        EXPECT_STREQ(f.root, root) << f.field;
    }
    char text[16];
    FoundCountText(0, text, sizeof text);
    // The count is right-aligned in seven columns.
    EXPECT_STREQ("      0", text);
    FoundCountText(12345, text, sizeof text);
    EXPECT_STREQ("  12345", text);
}

// Gives each test a fresh host tree whose directory c plays drive c:, and runs complete searches
// over it. HostRoot is a global that the searched code resolves paths against, so it must be set
// before a search starts.
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X's, so this must be an array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vesk-search-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        HostRoot = pattern;
        // Parents stand before their children because mkdir creates one level at a time.
        for (const char* name : {"c", "c/a", "c/a/b", "c/a/b/deep", "c/c", "c/.secret", "c/empty"})
            mkdir((HostRoot + "/" + name).c_str(), 0777);
        // The names include one without a dot, some in upper case and some beginning with a dot.
        // Hits are expected in lower case, and nothing from the dot names is expected.
        for (const char* name : {"c/readme.txt", "c/README", "c/a.txt", "c/a/x.txt", "c/a/y.doc", "c/a/b/z.txt",
                                 "c/a/b/deep/w.TXT", "c/c/v.txt", "c/.secret/hidden.txt", "c/.dot.txt"})
            std::ofstream(HostRoot + "/" + name) << name;
    }
    void TearDown() override { ASSERT_EQ(0, system(("rm -rf '" + HostRoot + "'").c_str())); }

    // Runs a search to its end and returns the hits in the order found, so that callers can check
    // the order as well as the set.
    std::vector<std::string> Search(const char* root, const char* pattern, int subdirectories)
    {
        SearchWalker* walker = new SearchWalker;
        SearchStart(walker, root, pattern, subdirectories);
        std::vector<std::string> hits;
        char hit[LongPathSize];
        int steps = 0;
        // A negative result ends the search and 1 means that hit holds a path. Any other result is
        // a step that found nothing, so the loop must go on.
        for (int r; (r = SearchStep(walker, hit, sizeof hit)) >= 0; ++steps) {
            // Turns an endless walk into a failed test. Stopping the walker here also brings its
            // depth to -1, which the check after the loop expects.
            if (steps == 100000) {
                ADD_FAILURE() << "the search goes on and on";
                SearchStop(walker);
                break;
            }
            if (r == 1)
                hits.push_back(hit);
        }
        // Depth -1 means that no directory is being searched any more, whether the walk ran out or
        // was stopped.
        EXPECT_EQ(-1, walker->depth);
        delete walker;
        return hits;
    }
};

TEST_F(SearchTest, FindsExactlyTheMatchingFiles)
{
    // README has no dot, so *.* passes over it while the pattern readme finds it. A root that does
    // not exist simply gives no hits.
    const struct {
        const char* root;
        const char* pattern;
        int subdirectories;
        std::set<std::string> hits;
    } cases[] = {
        {"c:", "*.*", 0, {"c:\\readme.txt", "c:\\a.txt"}},
        {"c:", "*.txt", 1, {"c:\\readme.txt", "c:\\a.txt", "c:\\a\\x.txt", "c:\\a\\b\\z.txt", "c:\\a\\b\\deep\\w.txt",
                            "c:\\c\\v.txt"}},
        {"c:\\a", "*.txt", 0, {"c:\\a\\x.txt"}},
        {"c:", "read?e.*", 1, {"c:\\readme.txt"}},
        {"c:", "readme", 0, {"c:\\readme"}},
        {"c:\\nowhere", "*.*", 1, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> hits = Search(c.root, c.pattern, c.subdirectories);
        EXPECT_EQ(c.hits, std::set<std::string>(hits.begin(), hits.end())) << c.root << " " << c.pattern;
        // The set above merges repeated paths, so a file reported twice would show only in this
        // count.
        EXPECT_EQ(c.hits.size(), hits.size()) << "no hit twice";
    }
}

TEST_F(SearchTest, OwnHitsFirstThenEachSubdirectoryWhole)
{
    std::vector<std::string> hits = Search("c:", "*.*", 1);
    ASSERT_EQ(7u, hits.size());
    // Every directory's hits, and those of all below it, form one run; its
    // own hits come first in that run.
    std::map<std::string, std::pair<size_t, size_t>> runs;
    // Records for each directory the first and last index of the hits in or below it.
    for (size_t i = 0; i < hits.size(); ++i) {
        std::string directory = hits[i].substr(0, hits[i].rfind('\\'));
        // Climbs from the hit's directory to the drive: c:\a\b\z.txt extends the runs of c:\a\b,
        // c:\a and c:.
        for (std::string d = directory;; d = d.substr(0, d.rfind('\\'))) {
            // try_emplace starts a run at i for a directory not met before and leaves a known run
            // as it is.
            auto& run = runs.try_emplace(d, i, i).first->second;
            // A new run already ends at i, while a known one must have ended at i - 1. A run that
            // ended at 2 and resumes at 4 gives 3 and fails.
            EXPECT_EQ(run.second + (run.second == i ? 0 : 1), i) << d << " is not one run";
            run.second = i;
            if (d.find('\\') == std::string::npos)
                break;
        }
    }
    for (size_t i = 1; i < hits.size(); ++i) {
        std::string before = hits[i - 1].substr(0, hits[i - 1].rfind('\\'));
        std::string now = hits[i].substr(0, hits[i].rfind('\\'));
        // Comparing neighbours is enough because the runs are unbroken. If c:\a had a hit of its
        // own right after one in c:\a\b, the earlier directory would be longer and begin with the
        // later one.
        EXPECT_FALSE(before.size() > now.size() && before.compare(0, now.size(), now) == 0)
            << now << " has a hit of its own after one of " << before;
    }
}

TEST_F(SearchTest, ALinkIsFollowedUnlessItLeadsBackUp)
{
    // A link back up would repeat every hit below it at each level, two of
    // them twice as often again; one elsewhere is searched like a directory.
    mkdir((HostRoot + "/elsewhere").c_str(), 0777);
    std::ofstream(HostRoot + "/elsewhere/far.txt") << "far";
    // Relative targets start from the directory holding the link: c/a/up and c/a/b/top both lead
    // to c, and c/a/b/deep/up leads to c/a/b. The last link leaves the drive's tree and must be
    // followed.
    for (const auto& [target, link] : std::vector<std::pair<std::string, std::string>>{
             {"..", "c/a/up"}, {"../..", "c/a/b/top"}, {"..", "c/a/b/deep/up"}, {HostRoot + "/elsewhere", "c/far"}})
        ASSERT_EQ(0, symlink(target.c_str(), (HostRoot + "/" + link).c_str())) << link;
    std::vector<std::string> hits = Search("c:", "*.txt", 1);
    // A multiset keeps repeats, so a file reached a second time through a link would fail the
    // comparison.
    std::multiset<std::string> each(hits.begin(), hits.end());
    EXPECT_EQ((std::multiset<std::string>{"c:\\readme.txt", "c:\\a.txt", "c:\\a\\x.txt", "c:\\a\\b\\z.txt",
                                          "c:\\a\\b\\deep\\w.txt", "c:\\c\\v.txt", "c:\\far\\far.txt"}),
              each);
}

TEST_F(SearchTest, StopsEarlyAndGivesBackItsSearches)
{
    SearchWalker* walker = new SearchWalker;
    SearchStart(walker, "c:", "*.*", 1);
    char hit[LongPathSize];
    // Twelve steps must leave the walk unfinished, otherwise the stop below would have nothing to
    // give back.
    for (int i = 0; i < 12; ++i)
        SearchStep(walker, hit, sizeof hit);
    EXPECT_GE(walker->depth, 0);
    SearchStop(walker);
    EXPECT_EQ(-1, walker->depth);
    // A stopped walker answers like a finished one, so a caller may step it once more without
    // harm.
    EXPECT_EQ(-1, SearchStep(walker, hit, sizeof hit));
    delete walker;
}

} // namespace
