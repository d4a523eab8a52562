// helpc: compiles the help sources into vesk.hlp.
//   helpc [-r TOPICS] -o OUTPUT SOURCE...
// TOPICS ("1-18,20") must all be present. Nothing is written when a
// source breaks a rule; every fault is listed on standard error.
#include "tools/helpc/helpc.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Status 2 stands for a wrong command line; faults in the sources and failed writes give 1.
int usage() {
    std::fprintf(stderr, "usage: helpc [-r TOPICS] -o OUTPUT SOURCE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output;
    std::vector<int> required;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // An option given last, without its value, fails this test and ends in the usage message
        // through the '-' branch below.
        if (a == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (a == "-r" && i + 1 < argc) {
            // The numbers are appended, so several -r options add up.
            if (parseTopicList(argv[++i], &required) != 0) {
                std::fprintf(stderr, "helpc: bad topic list %s\n", argv[i]);
                return 2;
            }
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else {
            sources.push_back(a);
        }
    }
    if (output.empty() || sources.empty()) return usage();
    std::vector<HelpTopic> topics;
    std::vector<std::string> errors;
    for (const std::string& name : sources) {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            errors.push_back(name + ": cannot be read");
            // The remaining sources are still read, so their faults appear in the same run.
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        parseHelpSource(text.str(), name, &topics, &errors);
    }
    // Skipped after a parse fault, because a source read only in part would also produce
    // misleading reports of missing topics.
    if (errors.empty()) checkHelpTopics(topics, required, &errors);
    if (!errors.empty()) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "helpc: %zu fault(s), %s not written\n", errors.size(), output.c_str());
        return 1;
    }
    std::string image = buildHelpImage(topics);
    // The image is written under another name and renamed when complete, so a failed write leaves
    // the output file as it was.
    std::string partial = output + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
        // Closing flushes the buffer, so the test after it also catches errors that show up only
        // then. A failed open is caught there too.
        out.close();
        if (!out) {
            std::fprintf(stderr, "helpc: cannot write %s\n", partial.c_str());
            std::remove(partial.c_str());
            return 1;
        }
    }
    if (std::rename(partial.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "helpc: cannot write %s\n", output.c_str());
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}
