// The tree walk in each mode on real trees: what it counts, deletes,
// copies, moves and finds, and that links never take it out of its tree.
#include "tests/filemgr/filemgr_fixture.h"

#include "desktop/filemgr/tree_walk.h"
#include "platform/dos/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

// Runs the tree walk over real directories and checks both its totals and what is left on the
// host's disk. A test builds a tree, sets the walk up with startWalk, startFindWalk or
// startTreeCopy, and then calls walk() with the mode; that order matters, since walk() passes on
// nothing but the mode. Results come back through the shared TreeWalk state and the return code,
// and messages shown on the way are collected by the fixture. Paths given to the walk are DOS
// paths in capitals, while the host paths used for checking are lower case.
class TreeWalkTest : public FileManagerTest {
protected:
    // C:\TOP with files at three levels, a read-only and a hidden one.
    void makeTree() {
        makeDirectory(driveC, "top/a/deep");
        makeDirectory(driveC, "top/b");
        makeFile(driveC, "top/one.txt", std::string(1025, 'x'));
        makeFile(driveC, "top/a/two.txt", "22");
        makeFile(driveC, "top/a/deep/three.bat", "333");
        makeFile(driveC, "top/b/ro.txt", "4444");
        makeFile(driveC, "top/b/.hidden", "55555");
        ASSERT_EQ(dosSetAttributes("C:\\TOP\\B\\RO.TXT", dosAttrReadOnly), dosOk);
    }
    int walk(int mode) { return runWalk(mode); }
};

TEST_F(TreeWalkTest, CountsEveryLevelBelowTheTop) {
    makeTree();
    struct Case {
        const char* top;
        int files, directories;
        int64_t bytes;
    } cases[] = {
        {"C:\\TOP\\", 5, 3, 1025 + 2 + 3 + 4 + 5},
        {"C:\\TOP\\A\\", 2, 1, 5},
        {"C:\\TOP\\A\\DEEP\\", 1, 0, 3},
        {"C:\\", 5, 4, 1025 + 2 + 3 + 4 + 5},
    };
    for (const auto& k : cases) {
        // Each case sets the walk up again; totals carried over from the case before would break
        // the exact comparisons.
        startWalk(k.top);
        EXPECT_EQ(walk(walkCount), walkCompleted) << k.top;
        EXPECT_EQ(TreeWalk.files, k.files) << k.top;
        EXPECT_EQ(TreeWalk.directories, k.directories) << k.top;
        EXPECT_EQ(TreeWalk.bytes, k.bytes) << k.top;
    }
}

TEST_F(TreeWalkTest, DeleteEmptiesTheTreeButKeepsItsTop) {
    makeTree();
    startWalk("C:\\TOP\\");
    EXPECT_EQ(walk(walkDelete), walkCompleted);
    EXPECT_TRUE(exists(driveC, "top"));
    // names() lists dot files too, so an empty result means that the hidden and the read-only file
    // went as well, and without a message.
    EXPECT_TRUE(names(driveC + "/top").empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(TreeWalkTest, LinksAreNeverFollowed) {
    makeDirectory(driveC, "top/sub");
    makeFile(driveC, "top/sub/mine.txt", "mine");
    makeDirectory(driveD, "outside");
    makeFile(driveD, "outside/theirs.txt", "theirs");
    // One link leads to another drive, the other back to the top of the tree, where a walk that
    // followed it would go round in circles.
    ASSERT_EQ(symlink((driveD + "/outside").c_str(), (driveC + "/top/sub/out").c_str()), 0);
    ASSERT_EQ(symlink((driveC + "/top").c_str(), (driveC + "/top/sub/loop").c_str()), 0);

    startWalk("C:\\TOP\\");
    EXPECT_EQ(walk(walkCount), walkCompleted);
    EXPECT_EQ(TreeWalk.files, 3) << "the two links count as names of their own";
    EXPECT_EQ(TreeWalk.directories, 1);

    startFindWalk("C:\\TOP\\", "", false);
    EXPECT_EQ(walk(walkFind), walkCompleted);
    // Counting takes the links in, finding does not: with an empty text, which matches any name,
    // mine.txt is the one hit.
    EXPECT_EQ(TreeWalk.found, 1);

    startTreeCopy("C:\\TOP", "D:\\COPY");
    ASSERT_EQ(dosMakeDir("D:\\COPY"), dosOk);
    EXPECT_EQ(walk(walkCopy), walkCompleted);
    EXPECT_EQ(names(driveD + "/copy/sub"), std::vector<std::string>{"mine.txt"});

    startWalk("C:\\TOP\\");
    EXPECT_EQ(walk(walkDelete), walkCompleted);
    EXPECT_TRUE(names(driveC + "/top").empty());
    // Deleting removed the link and left alone the file behind it.
    EXPECT_EQ(readFile(driveD, "outside/theirs.txt"), "theirs");
    EXPECT_TRUE(messages.empty());
}

TEST_F(TreeWalkTest, CopyAndMoveRebuildTheTree) {
    struct Case {
        int mode;
        const char* source;
        const char* destination;
        const char* from;  // host path of the source below drive C:
        bool sourceGoes;
    } cases[] = {
        {walkCopy, "C:\\TOP", "D:\\TOP", "top", false},
        {walkMove, "C:\\TOP", "D:\\MOVED", "top", true},
        {walkMove, "C:\\TOP", "C:\\SAME", "top", true},
    };
    // Each pass builds the tree anew, because a move empties it.
    for (const auto& k : cases) {
        makeTree();
        ASSERT_EQ(dosMakeDir(k.destination), dosOk);
        startTreeCopy(k.source, k.destination);
        EXPECT_EQ(walk(k.mode), walkCompleted) << k.destination;
        std::string root = k.destination[0] == 'D' ? driveD : driveC;
        // Turns the DOS destination into a host path: the first three characters, as in "D:\", are
        // dropped and the rest is put in lower case, so "D:\MOVED" becomes "moved" below driveD.
        std::string at = std::string(k.destination + 3);
        for (char& c : at) c = static_cast<char>(std::tolower(c));
        EXPECT_EQ(readFile(root, at + "/one.txt"), std::string(1025, 'x')) << k.destination;
        EXPECT_EQ(readFile(root, at + "/a/deep/three.bat"), "333") << k.destination;
        EXPECT_EQ(readFile(root, at + "/b/.hidden"), "55555") << k.destination;
        EXPECT_EQ(names(root + "/" + at + "/b"), (std::vector<std::string>{".hidden", "ro.txt"}));
        if (k.sourceGoes) EXPECT_TRUE(names(driveC + "/" + k.from).empty()) << k.destination;
        else EXPECT_EQ(readFile(driveC, std::string(k.from) + "/a/two.txt"), "22");
        // Clears C: for the next makeTree(). The two destinations on D: have different names and
        // do not get in each other's way.
        std::string cleanUp = "rm -rf '" + driveC + "/top' '" + driveC + "/same'";
        ASSERT_EQ(std::system(cleanUp.c_str()), 0);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(TreeWalkTest, CopyFromADriveRoot) {
    makeDirectory(driveD, "x/y");
    makeFile(driveD, "root.txt", "r");
    makeFile(driveD, "x/y/leaf.txt", "leaf");
    ASSERT_EQ(dosMakeDir("C:\\BACKUP"), dosOk);
    // The source is a root and both paths end in a backslash. The relative path must start empty
    // and the destination keep its single backslash, so that D:\X\Y\LEAF.TXT arrives as
    // C:\BACKUP\X\Y\LEAF.TXT.
    startTreeCopy("D:\\", "C:\\BACKUP\\");
    EXPECT_STREQ(TreeWalk.relativePath, "");
    EXPECT_STREQ(TreeWalk.destinationRoot, "C:\\BACKUP\\");
    EXPECT_EQ(walk(walkCopy), walkCompleted);
    EXPECT_EQ(readFile(driveC, "backup/root.txt"), "r");
    EXPECT_EQ(readFile(driveC, "backup/x/y/leaf.txt"), "leaf");
}

TEST_F(TreeWalkTest, FindMatchesNamesCaseSensitively) {
    makeTree();
    struct Case {
        const char* text;
        int found;
    } cases[] = {{"", 5}, {".TXT", 3}, {".txt", 0}, {"THREE", 1}, {"O", 3}, {"NONE", 0}};
    // The text may stand anywhere in the name: "O" is in ONE.TXT, TWO.TXT and RO.TXT. The walk
    // sees the names in capitals and does not fold the text, so ".txt" finds nothing.
    for (const auto& k : cases) {
        startFindWalk("C:\\TOP\\", k.text, false);
        EXPECT_EQ(walk(walkFind), walkCompleted) << k.text;
        EXPECT_EQ(TreeWalk.found, k.found) << k.text;
    }
}

TEST_F(TreeWalkTest, AbortKeysStopBetweenSteps) {
    makeTree();
    const KeyCode aborting[] = {keyEsc, keyEnter, ' ', keyCtrlC};
    // The tree is made once, so what the four stopped walks delete adds up. The check therefore
    // asks for just one of two names to be left.
    for (KeyCode k : aborting) {
        startWalk("C:\\TOP\\");
        key('q');  // other keys are read and dropped
        key(k);
        EXPECT_EQ(walk(walkDelete), walkAborted) << k;
        EXPECT_TRUE(exists(driveC, "top/one.txt") || exists(driveC, "top/a")) << "stopped after one step";
    }
}

TEST_F(TreeWalkTest, AFailedStepStopsTheWalk) {
    makeTree();
    makeDirectory(driveD, "dest/b");
    makeFile(driveD, "dest/b/ro.txt", "in the way");
    ASSERT_EQ(dosSetAttributes("D:\\DEST\\B\\RO.TXT", dosAttrReadOnly), dosOk);
    // The directory B already there is no obstacle; the read-only file in it is, and it must keep
    // its content.
    startTreeCopy("C:\\TOP", "D:\\DEST");
    EXPECT_EQ(walk(walkCopy), walkFailed);
    EXPECT_EQ(messages, std::vector<std::string>{"Aborting ... Cannot open destination file"});
    EXPECT_EQ(readFile(driveD, "dest/b/ro.txt"), "in the way");
}

TEST_F(TreeWalkTest, DeeperThanDosReachesIsLeftAlone) {
    std::string path = "top";
    for (int i = 0; i < 40; i++) path += "/d";
    makeDirectory(driveC, path);
    makeFile(driveC, path + "/bottom.txt", "b");
    makeFile(driveC, "top/d/near.txt", "n");
    // The path grows to 6 + 40 * 2 = 86 characters, longer than DOS can name. The walk still
    // reports completion: near.txt is counted and deleted, and the depths are passed over without
    // a message.
    startWalk("C:\\TOP\\");
    EXPECT_EQ(walk(walkCount), walkCompleted);
    EXPECT_EQ(TreeWalk.files, 1);
    startWalk("C:\\TOP\\");
    EXPECT_EQ(walk(walkDelete), walkCompleted);
    EXPECT_FALSE(exists(driveC, "top/d/near.txt"));
    EXPECT_TRUE(exists(driveC, path + "/bottom.txt")) << "what DOS cannot name stays";
}

TEST_F(TreeWalkTest, ManyFilesInManyDirectoriesAllArrive) {
    for (int d = 0; d < 3; d++) makeDirectory(driveC, "big/d" + std::to_string(d));
    for (int d = 0; d < 3; d++)
        for (int f = 0; f < 90; f++)
            makeFile(driveC, "big/d" + std::to_string(d) + "/f" + std::to_string(100 + f) + ".txt", "z");
    ASSERT_EQ(dosMakeDir("D:\\BIG"), dosOk);
    startTreeCopy("C:\\BIG", "D:\\BIG");
    EXPECT_EQ(walk(walkCopy), walkCompleted);
    for (int d = 0; d < 3; d++) EXPECT_EQ(names(driveD + "/big/d" + std::to_string(d)).size(), 90u) << d;
    // Deleting changes the directories while they are being searched, so 90 files in each would
    // show entries that were skipped.
    startWalk("C:\\BIG\\");
    EXPECT_EQ(walk(walkDelete), walkCompleted);
    EXPECT_TRUE(names(driveC + "/big").empty());
}
