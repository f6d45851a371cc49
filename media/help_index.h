// The game's help: what each page of the help folder is about, and the topics a search finds.
#pragma once

#include <string>
#include <vector>

namespace rw {

// The contents page of the help folder, and the page that explains the viewer.
constexpr const char* kHelpContentsPage = "index.html";
constexpr const char* kHelpOnHelpPage = "how_to_use_help.html";

struct HelpPage {
    std::string file;                   // name within the help folder
    std::string title;                  // the page's <title>
    std::vector<std::string> keywords;  // its <meta name="keywords">, separated by commas
    std::vector<std::string> links;     // every href, as written
    std::vector<std::string> images;    // every img src, as written
};

// Reads what the help needs from one page of the game's own HTML.
HelpPage ParseHelpPage(const std::string& file, const std::string& html);

// Every .html page of a folder, sorted by file name; an unreadable folder gives none.
std::vector<HelpPage> ReadHelpFolder(const std::string& folder);

// The topics for a search key, sorted by title: those with a keyword, or a word of a keyword
// or of the title, that begins with the key (letter case and surrounding blanks ignored). The
// empty key lists every topic that has keywords.
std::vector<HelpPage> MatchTopics(const std::vector<HelpPage>& pages, const std::string& key);

}  // namespace rw
