// Tests of the sing-along: its words, its box, the pause around it and its music commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_services.h"
#include "support/game_fixture.h"

namespace rw::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

class SingAlong : public GameFixture {
  protected:
    void SetUp() override {
        start();
        services.music.clear();
        services.dialogs.clear();
    }
    std::string song() { return services.appPath + "/Rillowen.mid"; }
};

TEST(SingAlongWords, FollowTheLayoutOfTheSong) {
    const std::string text = frmMain::SingAlongWords();
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // every break is CR LF
    EXPECT_EQ(text.find('"'), std::string::npos) << "quotes are written as two apostrophes";
    // One-based line numbers of the layout.
    auto line = [&lines](int n) { return lines[static_cast<std::size_t>(n - 1)]; };
    for (int n : {5, 9, 15}) EXPECT_EQ(line(n), "") << n;
    for (int n : {6, 14, 20}) EXPECT_EQ(line(n), "Chorus") << n;
    for (int n : {11, 17}) EXPECT_EQ(line(n), line(2)) << n;
    // Every other line carries words of its own.
    for (int n : {1, 2, 3, 4, 7, 8, 10, 12, 13, 16, 18, 19}) {
        EXPECT_FALSE(line(n).empty()) << n;
        EXPECT_NE(line(n), "Chorus") << n;
    }
    // The opening line of a verse is a short one.
    for (int n : {1, 10, 16}) EXPECT_LT(line(n).size(), line(n + 2).size()) << n;
}

TEST_F(SingAlong, WithMusicOnPlaysTheSongFromItsStartAroundAPausedBox) {
    frmMain& m = main();
    m.mnuSing_Click();
    ASSERT_EQ(services.dialogs.size(), 1u);
    const FakeServices::Dialog& box = services.dialogs[0];
    EXPECT_EQ(box.title, "Sing Along with ''Rillowen''");
    EXPECT_EQ(box.style, mb::OK | mb::Information);
    EXPECT_EQ(box.prompt, frmMain::SingAlongWords());
    EXPECT_FALSE(m.paused);

    const std::vector<FakeServices::MusicCommand> expected = {
        {MMCommand::Stop, song(), -1}, {MMCommand::Close, song(), -1},
        {MMCommand::Open, song(), -1}, {MMCommand::Play, song(), -1},
        {MMCommand::Stop, song(), -1}, {MMCommand::Close, song(), -1},
    };
    EXPECT_EQ(services.music, expected);
}

TEST_F(SingAlong, WithMusicOffShowsTheWordsInSilenceAndStillClosesTheDevice) {
    frmMain& m = main();
    m.mnuMusic_Click();
    services.music.clear();
    m.mnuSing_Click();
    EXPECT_EQ(services.dialogs.size(), 1u);
    ASSERT_EQ(services.music.size(), 2u);
    EXPECT_EQ(services.music[0].command, MMCommand::Stop);
    EXPECT_EQ(services.music[1].command, MMCommand::Close);
}

TEST_F(SingAlong, EndsALevelsMusicAndHoldsTheStartDelayUntilTheBoxCloses) {
    frmMain& m = main();
    m.mnuLevelChoice_Click(1);  // start delay 19 s
    m.Timer2.handler = nullptr;
    clock.advance(10000);
    services.music.clear();

    // The box stays open for 30 s of virtual time: the start delay runs out behind it.
    services.answers.push_back({mb::AnswerOK, "", 30000});
    m.mnuSing_Click();
    EXPECT_FALSE(m.paused);
    EXPECT_FALSE(m.Timer2.Enabled()) << "no water flows while the box is open";
    ASSERT_GE(services.music.size(), 2u);
    EXPECT_EQ(services.music.back().command, MMCommand::Close);

    // The delayed start fires at its first tick after the box (ticks every 19 s: at 57 s).
    services.music.clear();
    clock.advance(18000);
    EXPECT_TRUE(m.Timer2.Enabled());
    const std::vector<FakeServices::MusicCommand> played = {{MMCommand::Open, song(), -1},
                                                            {MMCommand::Play, song(), -1}};
    EXPECT_EQ(services.music, played);
}

}  // namespace
}  // namespace rw::test
