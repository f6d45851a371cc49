// Reading the help pages: titles, keywords, links and pictures, and the search over keywords.
#include "media/help_index.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "toolkit/basic.h"

namespace rw {

namespace {

// Cuts blanks, tabs and line breaks from both ends; text that is empty or all blanks gives the
// empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The few entities the pages use in titles and keywords.
std::string Unescape(std::string text) {
    // "&amp;" comes last so that an escaped entity such as "&amp;lt;" ends as "&lt;" and is not
    // turned into "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + 1))
            text.replace(at, std::char_traits<char>::length(from), to);
    }
    return text;
}

// Collects capture group 1 of every match, unescaped, in the order they appear in the page.
std::vector<std::string> AllMatches(const std::string& html, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), pattern);
         it != std::sregex_iterator(); ++it)
        found.push_back(Unescape((*it)[1].str()));
    return found;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Whether the text, or one of its words, begins with the key.
bool WordBegins(const std::string& text, const std::string& key) {
    // The key is compared as given, so callers pass it already in lower case, as MatchTopics does.
    const std::string lower = LCase(text);
    if (StartsWith(lower, key)) return true;
    for (std::size_t i = 1; i < lower.size(); ++i) {
        const unsigned char before = static_cast<unsigned char>(lower[i - 1]);
        // A word begins only after a byte that is neither a letter or digit nor part of a
        // multi-byte UTF-8 character, so letters beyond ASCII never split a word. For "water flow"
        // and key "fl", index 6 follows the blank and matches.
        if (std::isalnum(before) || before >= 0x80) continue;
        if (lower.compare(i, key.size(), key) == 0) return true;
    }
    return false;
}

}  // namespace

HelpPage ParseHelpPage(const std::string& file, const std::string& html) {
    // Only the first title and the first keywords tag count, and the keywords tag must give its
    // name before its content, both in double quotes.
    static const std::regex title(R"(<title>([^<]*)</title>)", std::regex::icase);
    static const std::regex keywords(R"(<meta\s+name="keywords"\s+content="([^"]*)\")",
                                     std::regex::icase);
    static const std::regex href(R"(<a\s[^>]*href="([^"]*)\")", std::regex::icase);
    static const std::regex src(R"(<img\s[^>]*src="([^"]*)\")", std::regex::icase);

    HelpPage page;
    page.file = file;
    std::smatch m;
    if (std::regex_search(html, m, title)) page.title = Trim(Unescape(m[1].str()));
    if (std::regex_search(html, m, keywords)) {
        const std::string list = Unescape(m[1].str());
        std::size_t start = 0;
        // Using <= lets the text after the last comma be read; blank pieces are dropped, so
        // "pipes, , water" keeps "pipes" and "water", and an empty list keeps none.
        while (start <= list.size()) {
            const std::size_t comma = std::min(list.find(',', start), list.size());
            const std::string word = Trim(list.substr(start, comma - start));
            if (!word.empty()) page.keywords.push_back(word);
            start = comma + 1;
        }
    }
    page.links = AllMatches(html, href);
    page.images = AllMatches(html, src);
    return page;
}

std::vector<HelpPage> ReadHelpFolder(const std::string& folder) {
    std::vector<HelpPage> pages;
    std::error_code error;
    // The error_code form turns a missing or unreadable folder into an empty loop rather than an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != ".html") continue;
        // Read as binary so the bytes reach the parser exactly as written.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string html{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        pages.push_back(ParseHelpPage(entry.path().filename().string(), html));
    }
    // Sorting by file name makes the result independent of the order the directory lists its
    // entries.
    std::sort(pages.begin(), pages.end(),
              [](const HelpPage& a, const HelpPage& b) { return a.file < b.file; });
    return pages;
}

std::vector<HelpPage> MatchTopics(const std::vector<HelpPage>& pages, const std::string& key) {
    const std::string wanted = LCase(Trim(key));
    std::vector<HelpPage> topics;
    for (const HelpPage& page : pages) {
        // A page without keywords is never a topic, not even for the empty key, which matches
        // every other page.
        if (page.keywords.empty()) continue;
        bool match = wanted.empty() || WordBegins(page.title, wanted);
        for (const std::string& keyword : page.keywords)
            match = match || WordBegins(keyword, wanted);
        if (match) topics.push_back(page);
    }
    // Titles are compared in lower case, so letter case does not change the order.
    std::sort(topics.begin(), topics.end(),
              [](const HelpPage& a, const HelpPage& b) { return LCase(a.title) < LCase(b.title); });
    return topics;
}

}  // namespace rw
