// storyloom-tool's "title check" over the sample titles and over copies of
// The Lantern Fox with one mistake each: every sample passes, and each
// mistake fails the check with a line naming its file, its line and what is
// wrong.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../Base/DocumentBlock.h"
#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"
#include "FolderSnapshot.h"

namespace {

namespace fs = std::filesystem;

// Every sample passes, and its check, with the chase's info where it has a
// chase, leaves its folder byte-identical: the player's code keeps its saves
// and logs in a folder of the device, which the tool's own is not.
TEST(TitleCheck, EverySampleTitlePassesAndIsLeftByteIdentical) {
  // Counts the folders that were really checked, so that the expectation after the loop fails when
  // the directory holds no titles. Without it an empty samples folder would run no check at all
  // and still pass.
  int titles = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(SAMPLES_DIR)) {
    // A folder is a title only when it has Data/config.xml. Other entries, plain files among them,
    // are skipped and not counted.
    if (!fs::exists(entry.path() / "Data/config.xml")) continue;
    ++titles;
    // Taken before the first tool run and compared after the last one, so a file written by either
    // "title check" or "chase info" shows as a difference.
    const auto before = FolderSnapshot(entry.path());
    const ToolRun run = runTool("title check " + entry.path().string());
    EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.out << run.err;
    // Only the error count is fixed here. The number of warnings follows the comma and may be
    // anything, so a sample may warn and still pass.
    EXPECT_NE(run.out.find("0 errors, "), std::string::npos) << run.out;
    if (entry.path().filename() == "TheChase") {
      // STORYLOOM_TOOL_PATH has to be a string literal, because it is joined to the " && " before
      // it by the compiler. The shell first changes to the title's folder, where the relative
      // Data/config.xml of the next argument is found.
      const ToolRun info = runToolAt("cd " + entry.path().string() + " && " STORYLOOM_TOOL_PATH,
                                     "chase info Data/config.xml Book.Chase.TowRun");
      EXPECT_EQ(info.status, 0) << info.out << info.err;
    }
    EXPECT_EQ(FirstDifference(before, FolderSnapshot(entry.path())), "") << entry.path();
  }
  // The lower bound is what gives the loop its meaning. A new sample needs no change here, but
  // fewer than two found titles fail the test.
  EXPECT_GE(titles, 2);
}

// A black RGB PNG of that size, a few bytes on disk however large it is.
std::string BlackPng(unsigned width, unsigned height) {
  // Appends the low 32 bits of n, highest byte first, the order PNG uses for lengths, sizes and
  // checksums. For n = 2000, which is 0x7D0, the shifts 24, 16, 8 and 0 append 00 00 07 D0.
  const auto word = [](std::string& out, unsigned long n) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xFF);
  };
  // Writes one PNG chunk: length, type, data, checksum. The length counts the data alone, while
  // the checksum covers the type and the data, which is why those two are joined in `body` first.
  // A reader rejects the chunk when either rule is broken.
  const auto chunk = [&](std::string& out, const char* type, const std::string& data) {
    word(out, data.size());
    const std::string body = type + data;
    out += body;
    word(out, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  };
  // The IHDR data must come to 13 bytes: four for the width, four for the height and the five
  // appended below.
  std::string header;
  word(header, width);
  word(header, height);
  // The length 5 is needed because the literal holds zero bytes. Built from the bare pointer, the
  // string would end after its first two bytes and the header would be too short.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  // Each row is one filter byte and three bytes a pixel, and zero serves for both: filter type
  // none, and black. At 2000 x 2000 that is 2000 * 6001 = 12,002,000 bytes. The casts make the
  // products run in size_t, so that large sizes do not wrap around in unsigned.
  const std::string rows(std::size_t(height) * (1 + 3 * std::size_t(width)), '\0');
  // zlib reads `size` as the room in the buffer and writes the packed length back into it. It
  // therefore starts at compressBound, the worst case for this input, and the string is cut to the
  // real length afterwards; without that cut the IDAT chunk would carry trailing zeros.
  uLongf size = compressBound(rows.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size(), 9);
  packed.resize(size);
  // The signature has to be the first eight bytes, followed by IHDR, then the picture data, then
  // IEND. The calls below append to `png` in exactly that order.
  std::string png("\x89PNG\r\n\x1a\n", 8);
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  // IEND carries no data, so its length is 0 and its checksum is taken over the four type letters
  // alone.
  chunk(png, "IEND", "");
  return png;
}

// One row is one edit to one file of a fresh copy of SAMPLE_TITLE, together with what the check
// must then print. Rows are filled in by position, so a new field belongs at the end with a
// default, as `at` has, or every row must change.
struct Damage {
  // Appears only in the trace of a failing expectation, to tell which row it came from. The check
  // never sees it.
  const char* what;
  const char* file;  // from the title folder
  // Must match the sample's text byte for byte, line breaks and indentation included. A row goes
  // stale when the sample is reworded, and the test then stops with this text as its message.
  const char* from;  // the first occurrence is replaced
  const char* to;
  // Has to stand on the very output line that begins with the expected file and line number.
  // Finding it elsewhere in the output is not enough. It may be just a part of that line, so
  // "warning: " or a closing remark can be left out.
  const char* says;
  const char* at = nullptr;  // the line is the element's holding this, where not the changed one's
};

// The line of the element whose text holds the mistake: where its '<' stands.
int LineOf(const std::string& text, std::size_t at) {
  const std::size_t open = text.rfind('<', at);
  int line = 1;
  // Line numbers start at 1 and grow by one for each line break before the '<', the comparison
  // adding 0 or 1. When no '<' comes before `at`, `open` is npos; the second condition then ends
  // the loop at the end of the text and the result is the last line.
  for (std::size_t i = 0; i < open && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

// Runs the whole command-line tool once per row and expects status 1 plus a line of the form
// "file:line: words". A row that cannot be applied ends the test at its ASSERT, so the rows after
// it are not run until it is mended.
TEST(TitleCheck, EachMistakeFailsWithItsFileAndLine) {
  // A row's text is changed at its first occurrence only, which matters for texts that can repeat,
  // such as "<KeyFrame><Time>" in the skin. To aim at a later occurrence, lengthen `from` until
  // the first match is the wanted one, as "Type=\"1\" PromptText" does by taking in the next
  // attribute's name.
  const Damage cases[] = {
      {"a trigger type outside its set", "Data/LanternFox/Spread01/Spread01.xml", "TriggerType=\"0\"",
       "TriggerType=\"zero\"", "TriggerType \"zero\" is none of"},
      {"a narration file that does not exist", "Data/LanternFox/Spread01/Spread01.xml", "FilePath=\"page1.wav\"",
       "FilePath=\"page9.wav\"", "the sound Data/LanternFox/Spread01/Audio/page9.wav is missing"},
      {"too few narration times for the words", "Data/LanternFox/Spread01/Spread01.xml",
       "TimeParam=\"0.431,1.006,1.454,1.924,2.615\"", "TimeParam=\"0.431,1.006\"", "2 TimeParam values for 5 words"},
      {"a spread id outside the numbering", "Data/LanternFox/BookConfig.xml", "Id=\"8\"", "Id=\"9\"",
       "spread id 9 is outside the book's numbering 0-8"},
      {"a misspelt StartBook", "Data/config.xml", "value=\"LanternFox\"", "value=\"LanternFax\"",
       "\"StartBook\" names the book \"LanternFax\", which has no node under Book"},
      {"a page type outside its set", "Data/LanternFox/Spread02/Spread02.xml", "Type=\"1\" PromptText",
       "Type=\"7\" PromptText", "page type \"7\" is none of 0-4"},
      {"a branch choice to a spread the book lacks", "Data/LanternFox/Spread02/Spread02.xml", "ChoiceSpreadId=\"3,4\"",
       "ChoiceSpreadId=\"3,12\"", "leads to spread 12, which the book does not list"},
      {"a source name that names nothing in the scene", "Data/LanternFox/Spread01/Spread01.xml",
       "SourceName=\"Story1_1\"", "SourceName=\"Stroy1_1\"", "SourceName \"Stroy1_1\" names no element"},
      {"a missing picture", "Data/LanternFox/Spread01/Spread01.xui", "paper2.png", "paper3.png",
       "the picture Data/LanternFox/Spread01/paper3.png is missing"},
      {"a look in none of the skins", "Data/LanternFox/Spread01/Spread01.xui", "<Visual>StoryText<",
       "<Visual>StoryTxt<", "the look \"StoryTxt\" is in none of the title's skins"},
      {"a font the title lacks", "Data/Xui/Skin/Default.xui", "<Font>ZOVirevuDode<", "<Font>ZOVirevu<",
       "the font \"ZOVirevu\" is not in Data/Fonts"},
      {"an interpolation outside its set", "Data/Xui/Skin/Default.xui", "<KeyFrame><Time>",
       "<KeyFrame><Interpolation>4</Interpolation><Time>", "interpolation \"4\" is none of"},
      {"a missing scene", "Data/LanternFox/Spread03/Spread03.xml", "<XuiFile>Spread03.xui", "<XuiFile>Spread3.xui",
       "the scene or skin Data/LanternFox/Spread03/Spread3.xui is missing"},
      {"a missing cue package", "Data/config.xml", "Cues/HudCues.xml", "Cues/HudCue.xml",
       "the cue package Data/Sound/Cues/HudCue.xml is missing"},
      {"a badge declared as another kind than the book reports", "Data/config.xml",
       "<p name=\"type\" type=\"int\" value=\"2\"/>", "<p name=\"type\" type=\"int\" value=\"1\"/>",
       "badge 1 is declared a counter, but the book reports it as a collection"},
      {"a badge goal beyond the book's pages", "Data/config.xml", "<p name=\"goal\" type=\"int\" value=\"4\"/>",
       "<p name=\"goal\" type=\"int\" value=\"40\"/>", "badge 1 (goal 40) is never earned: the book has"},
      {"branch words without the space after their comma", "Data/LanternFox/Spread02/Spread02.xml",
       "ChoiceText=\"Woods, River\"", "ChoiceText=\"Woods,River\"",
       "ChoiceText \"Woods,River\" reads as \"Woods\", \"iver\""},
      {"a group's lists out of their order", "Data/LanternFox/Spread01/Spread01.xml", "<Animations/>\n      <Audios>",
       "<Audios>", "this Audio is never read: the list 1 of a group holds Animations"},
      {"a badge on the board that the configuration does not define", "Data/LanternFox/Spread08/Spread08.xui",
       "<Id>F_Badges_10</Id>", "<Id>F_Badges_12</Id>",
       "the badge board shows badge 12, which the configuration does not define (Book.LanternFox.Achievements.12)"},
      {"a badge numbered outside 1-20", "Data/config.xml", "<node name=\"10\" nodeType", "<node name=\"21\" nodeType",
       "badge \"21\" is never read"},
      {"a cue the bongo car's file names that no cue file defines", "Data/LanternFox/MiniGame/Bongo/Bongo.xml",
       "value=\"BongoRide\"", "value=\"BongoRode\"",
       "\"SoundSequence.CatchRobot\" names the cue \"BongoRode\" of package 2, which Data/Sound/Cues/GameCues.xml does "
       "not define: it plays nothing"},
      {"a cue a mole text plays that no cue file defines", "Data/LanternFox/MiniGame/Mole/Mole.xml",
       "play_sequence MoleMiss 2", "play_sequence MoleMissed 2",
       "the command text HUD.TimeEvents.MissEvent plays the cue \"MoleMissed\" of package 2, which "
       "Data/Sound/Cues/GameCues.xml does not define: it plays nothing"},
      // The box of three choices with two ways never opened: the child was stuck.
      {"a third label for a branch of two ways", "Data/LanternFox/Spread02/Spread02.xml", "ChoiceText=\"Woods, River\"",
       "ChoiceText=\"Woods, River, Pond\"",
       "the branch has 3 labels (ChoiceText), 2 ways (ChoiceSpreadId), 2 pages (ChoicePageId), 2 pictures "
       "(ChoicePicture), 2 sounds (ChoiceAudioFile): each choice takes one entry of each list; the box offers the "
       "first 2"},
      {"a branch sound left out", "Data/LanternFox/Spread02/Spread02.xml", "ChoiceAudioFile=\"woods.wav, river.wav\"",
       "ChoiceAudioFile=\"woods.wav\"", "1 sound (ChoiceAudioFile): each choice takes one entry of each list"},
      // Forward opened the game, its outro came back to the page, forward opened it again.
      {"a game entry on the branch page", "Data/LanternFox/BookConfig.xml", "SpreadId=\"7\" PageId=\"2\"",
       "SpreadId=\"2\" PageId=\"1\"",
       "the game entry MiniGame2 stands on page 1 of spread 2, a branch page, which the reader passes forward to go "
       "on"},
      {"a game entry on the book's last page", "Data/LanternFox/BookConfig.xml", "SpreadId=\"7\" PageId=\"2\"",
       "SpreadId=\"8\" PageId=\"1\"", "the game entry MiniGame2 stands on page 1 of spread 8, the book's last page"},
      {"a question id outside what the save file counts", "Data/LanternFox/Spread05/Spread05.xml",
       "<Question Id=\"110\"", "<Question Id=\"4170\"",
       "question id 4170 is outside 0-1023, the questions the save file counts: its answers never count"},
      {"an activity id outside what the save file keeps", "Data/LanternFox/Spread05/Spread05.xml",
       "Type=\"eET_Activity\" Id=\"1\"", "Type=\"eET_Activity\" Id=\"300\"",
       "activity id 300 is outside 0-255, the activities the save file keeps"},
      {"a story animation naming a frame the scene lacks", "Data/LanternFox/Spread01/Spread01.xml",
       "StartFrameLabel=\"Page2\"", "StartFrameLabel=\"page2\"",
       "the story animation 12 names the frame \"page2\", which the scene Spread01.xui has not (its frames: Page1, "
       "Page2)"},
      {"a page's picture timeline left out", "Data/LanternFox/Spread01/Spread01.xui",
       "      <Timeline><Id>Paper2</Id><TimelineProp>Opacity</TimelineProp>\n"
       "        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>9</Time><Prop>0</Prop></KeyFrame>\n"
       "        <KeyFrame><Time>10</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame>\n"
       "      </Timeline>\n",
       "",
       "the picture Paper2 shows at no page's frame, and page 2 at the frame \"Page2\" shows what page 1 shows at "
       "\"Page1\" (Paper1): the timeline that shows a page's picture (its Opacity or Show) is missing",
       "<Id>Paper2</Id><Width>"},
      {"a game's outro naming a frame its button's look lacks", "Data/LanternFox/MiniGame/MiniGame1.xml",
       "StartFrameLabel=\"Press\"", "StartFrameLabel=\"press\"",
       "the outro animation 21 plays the frame \"press\" of T_Start, whose look StartLook in MiniGame1Skin.xui has "
       "not (its frames: Normal, EndNormal, Press, EndPress): it does not play"},
      {"a glossary picture's frame its look lacks", "Data/LanternFox/Spread06/Spread06.xml",
       "SourceName=\"Picture_lantern\" StartFrameLabel=\"Normal\"",
       "SourceName=\"Picture_lantern\" StartFrameLabel=\"normal\"",
       "the glossary animation 111 plays the frame \"normal\" of the look Picture_lantern in Glossary.xui, which has "
       "not"},
  };
  for (const Damage& c : cases) {
    // Adds the row's description to every failure reported until the end of this pass, since the
    // line number of an expectation is the same for all rows.
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that a row starts from an unedited copy and a mistake cannot
    // leak into the next one. One folder for all rows would not work as it stands: fs::copy throws
    // when a file to be copied already exists.
    ScopedTempFolder dir;
    const std::string title = dir / "Title";
    // The recursive option brings the subfolders along, and the sample itself is never edited.
    // Without the option only the files at the top of the title would be copied.
    fs::copy(SAMPLE_TITLE, title, fs::copy_options::recursive);
    std::string text = ScopedTempFolder::read(title + "/" + c.file);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    // The replacement begins where the old text began, so `at` still points at the mistake in the
    // changed text and can be handed to LineOf below.
    text.replace(at, std::string(c.from).size(), c.to);
    // Paths given to `write` start at the temporary folder, hence the "Title/" in front, while
    // `read` above was given the full path.
    dir.write("Title/" + std::string(c.file), text);
    const ToolRun run = runTool("title check " + title);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    // The line is counted in the changed text, the one the tool reads. Where the edit only takes
    // text away, `at` points at whatever followed it, so the row names another text to look for.
    // The left-out timeline does this: "<Id>Paper2</Id><Width>" finds the picture element, which
    // is still there.
    const std::string line =
        std::string(c.file) + ":" + std::to_string(LineOf(text, c.at ? text.find(c.at) : at)) + ": ";
    // Takes the first output line for this place, so the expected words must be on that one. If
    // the tool comes to print two lines for one place, this test needs the search over all of them
    // that the starter's test below uses.
    const std::size_t found = run.out.find(line);
    ASSERT_NE(found, std::string::npos) << line << "\n" << run.out;
    // Cuts out the single output line, from its prefix to the line break, before looking for the
    // words. A last line without a line break also works, since substr stops at the end of the
    // text.
    EXPECT_NE(run.out.substr(found, run.out.find('\n', found) - found).find(c.says), std::string::npos)
        << c.says << "\n"
        << run.out;
  }
}

// The starter with the berry game the guide's games walk-through adds, made
// in `dir` by the walk-through's steps (without its checks, which the
// walk-through's own run makes) as an author runs them in the checkout.
std::string StarterWithABerryGame(const ScopedTempFolder& dir) {
  // The script is read from the guide itself, so the berry game here changes along with the
  // walk-through. The comment line passed as the second argument picks the block, and must stay
  // the same in both places.
  std::string script = DocumentBlock(GUIDE, "    # The games walk-through");
  // Walks over the tool's calls in the script and keeps only "title new", whose text with its
  // closing space is 25 characters long. For another call the text from the tool's name to the end
  // of the line is removed and `at` stays put, because the following text has moved up to it; a
  // kept call is stepped over, or the loop would find it for ever.
  for (std::size_t at = 0; (at = script.find("storyloom-tool ", at)) != std::string::npos;)
    if (script.compare(at, 25, "storyloom-tool title new ") == 0)
      at += 25;
    else
      script.erase(at, script.find('\n', at) + 1 - at);
  dir.write("walk.sh", script);
  // The script runs inside the temporary folder, so the link gives it a "samples" folder beside it
  // as the checkout has, without copying the samples.
  fs::create_directory_symlink(SAMPLES_DIR, dir / "samples");
  // The script calls the tool by its bare name. Putting the folder of the built tool first in PATH
  // makes that name mean the tool under test: from /build/bin/storyloom-tool the part before the
  // last slash is /build/bin.
  const std::string tool = STORYLOOM_TOOL_PATH;
  // With -e, bash stops at the first command that fails and returns its status. Without it the
  // status would be that of the last command, and a failed step in the middle would go unseen. The
  // whole command is in the first argument, which leaves nothing for the second.
  const ToolRun walked =
      runToolAt("cd " + dir.path() + " && PATH=" + tool.substr(0, tool.rfind('/')) + ":$PATH bash -e walk.sh", "");
  // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and cannot be
  // used in a function that returns a string. After a failure the caller therefore goes on, with a
  // game that may be incomplete. The script is printed too, since its text was cut down above.
  EXPECT_EQ(walked.status, 0) << script << walked.out << walked.err;
  // The folder's name is the one the walk-through gives its title. If the guide chooses another,
  // this line has to follow.
  return dir / "MyGame";
}

// An author's mistakes in a copy of The Starter, or of the starter with a
// berry game: each is one line at the file and line where it stands, an
// error (status 1) or a warning (status 0).
TEST(TitleCheck, EachMistakeInACopyOfTheStarterIsOneLineWithItsStatus) {
  // The count is passed along because the bytes include zeros, at which a string made from the
  // pointer alone would end. It must be changed together with the bytes.
  const std::string palette(
      "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x03\x00"
      "\x00\x00\x28\xCB\x34\xBB\x00\x00\x00\x03\x50\x4C\x54\x45\x80\x40\x20\x8D\x58\x49\x97\x00\x00\x00\x0A\x49\x44"
      "\x41\x54\x78\xDA\x63\x60\x00\x00\x00\x02\x00\x01\xE5\x27\xDE\xFC\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60"
      "\x82",
      82);
  // Shared by two rows, one for a story page and one for a game's intro card, so that the same
  // refusal is shown to reach both kinds of picture. The count is needed for the zero bytes here
  // too.
  const std::string deep(
      "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x10\x02\x00"
      "\x00\x00\xC0\xE7\x8F\x9D\x00\x00\x00\x0C\x49\x44\x41\x54\x78\xDA\x63\x68\x60\x00\x41\x00\x06\x07\x01\x81\xEF"
      "\x0E\x8F\x29\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
      69);
  // The file names used by many rows are kept in one place. In a row the same constant often
  // serves twice, as the file to change and as the file whose line is expected.
  const std::string spread1 = "Data/Starter/Spread01/Spread01.xml";
  const std::string scene1 = "Data/Starter/Spread01/Spread01.xui";
  const std::string spread2 = "Data/Starter/Spread02/Spread02.xml";
  const std::string berry = "Data/Starter/MiniGame/Berry/Berry.xml";
  const std::string cards = "Data/Starter/MiniGame/MiniGame3.xui";
  const std::string book = "Data/Starter/BookConfig.xml";
  // A valid picture of the starter's own, 100 x 60 by the message of its row. Written over
  // page1.png, it differs from its 480 x 272 element in nothing but size, so the row tests the
  // size warning and not decoding.
  const std::string small =
      ScopedTempFolder::read(std::string(SAMPLES_DIR) + "/TheStarter/Data/Starter/Spread01/choice-go.png");
  // Has to live until the end of the test, since `withGame` is a path inside it and rows are
  // copied from there.
  ScopedTempFolder games;
  // The berry game is built once and then copied for each row that needs it, because the
  // walk-through is a series of commands. Both strings are named variables because the rows keep
  // references to them.
  const std::string starter = std::string(SAMPLES_DIR) + "/TheStarter", withGame = StarterWithABerryGame(games);
  const std::string menu = "Data/Xui/Menu.xui", config = "Data/config.xml";
  // The starter's menu with a fourth contents button, as a book of four pages has.
  std::string menuOfFour = ScopedTempFolder::read(starter + "/" + menu);
  {
    // The position is that of the button's opening tag, not of the spaces before it. The copy
    // below therefore starts without indentation, which is put back when it is inserted.
    const std::size_t third = menuOfFour.find("<XuiButton><Properties><Id>PreviewButton3<");
    // One past the line break, so the copied piece is a whole line with its ending. This relies on
    // the button being written on a single line of the menu.
    const std::size_t end = menuOfFour.find('\n', third) + 1;
    std::string fourth = menuOfFour.substr(third, end - third);
    // 14 is the length of "PreviewButton3". Only the first occurrence in the copied line is
    // renamed, and since the search text above ends in that name, this is the button's Id.
    fourth.replace(fourth.find("PreviewButton3"), 14, "PreviewButton4");
    menuOfFour.insert(end, "      " + fourth);
  }
  // A row makes one change and names the line it must lead to. Numbers in the messages follow from
  // the edit and have to be worked out again when it changes: the arrow moved to x = 460 is 36
  // wide, ends at 496 and so reaches 16 px past the 480 of the screen, while its 250 + 32 = 282
  // exceeds the height of 272 by only 10.
  const struct {
    const char* what;
    // A reference, so it must be bound to `starter` or `withGame` and not to a temporary string.
    // The title it names is only ever copied from.
    const std::string& title;
    std::string file;  // changed: `from` replaced by `to`, or the whole file `bytes`; removed when both are empty
    // `to` may be empty while `from` is not: the row then deletes the text, as the one for
    // invite.wav does. `bytes` takes priority when it is set. Strings with zero bytes in them,
    // such as the UTF-16 one, are built with an explicit length so that nothing is lost.
    std::string from, to, bytes;
    // The reporting file is often not the changed one. A missing or damaged picture is reported
    // where the scene names it, and a menu with too few buttons at SpreadPageCount in the
    // configuration. `near` is looked up after the edit, so it has to be text that the changed
    // file holds.
    std::string at, near;  // the file of the line, and the text that stands on it
    // Character positions in these messages start at 1 and count an accented letter once, although
    // UTF-8 stores it in two bytes. In "Pip has a café" the last letter is character 14, and in
    // "Go on, Zürich" the ü is character 9. Words are counted from 1 as well: "lantern" is word 4
    // of "Pip has a lantern."
    const char* says;
    // The status belongs to the whole run and not to the expected line alone. The misspelt Goal
    // shows the difference: its line is a warning, yet the run ends with 1 because the missing
    // goal is an error of its own.
    int status;
    // Needed when the edit makes the spread name a file that would otherwise be missing, as the
    // .mid and .flac rows do, since the check would report that instead. Writing
    // "voice.wav/page1.wav" is how the row about a folder gets a folder called voice.wav. Rows
    // that give no value leave both strings empty.
    std::string also = {}, alsoBytes = {};  // a file written besides, when there is one
  } cases[] = {
      {"a branch choice to a page its spread lacks", starter, spread1, "ChoicePageId=\"1, 1\"", "ChoicePageId=\"5, 1\"",
       "", spread1, "<Page Id=\"2\"",
       "the branch choice leads to page 5 of spread 2, which has no such page (its pages: 1)", 1},
      {"a glossary word numbered at another word", starter, spread1, "SubId=\"4,\"", "SubId=\"2,\"", "", spread1,
       "Content=\"lantern\"",
       "the glossary word \"lantern\" has SubId 2, but word 2 of Story1_1 at level 1 is \"has\": it is word 4", 1},
      {"a story text the fonts cannot draw", starter, spread1, "Content=\"Pip has a lantern.\"",
       "Content=\"Pip has a caf\xC3\xA9.\"", "", spread1, "Content=\"Pip has a caf",
       "\"\xC3\xA9\" at character 14 will not show", 1},
      {"a question's words without their word times", starter, spread2,
       "Content=\"Does Pip have a lantern?\" TimeParam=", "Content=\"Does Pip have a lantern?\" Said=", "", spread2,
       "Content=\"Does Pip have a lantern?\"",
       "the story text \"Does Pip have a lantern?\" has no word times (TimeParam): its words are never lit", 1},
      {"a page's words that no sound says", starter, spread2,
       "<Audio Id=\"308\" ControlType=\"1\" Type=\"0\" TriggerType=\"0\" FilePath=\"invite.wav\"/>", "", "", spread2,
       "Content=\"Shall we play a game?\"",
       "no sound says the story text \"Shall we play a game?\" (a narration, Audio of Type 0, on its page at its level",
       1},
      {"a branch question the fonts cannot draw", starter, spread1, "ChoiceText=\"Go on, Again\"",
       "ChoiceText=\"Go on, Z\xC3\xBCrich\"", "", spread1, "<Page Id=\"2\"",
       "\"\xC3\xBC\" at character 9 will not show", 1},
      {"a menu label the fonts cannot draw", starter, "Data/Xui/Menu.xui", "<Text>Games</Text>",
       "<Text>Spi\xC3\xA9le</Text>", "", "Data/Xui/Menu.xui", "<Text>Spi", "\"\xC3\xA9\" at character 4 will not show",
       1},
      {"a palette picture", starter, "Data/Starter/Spread01/page1.png", "", "", palette, scene1, "<ImagePath>page1.png",
       "the picture Data/Starter/Spread01/page1.png does not decode: a palette PNG: write 8-bit RGB or RGBA, e.g. "
       "ImageMagick's PNG32:",
       1},
      {"a picture of 16 bits per channel", starter, "Data/Starter/Spread01/page1.png", "", "", deep, scene1,
       "<ImagePath>page1.png", "does not decode: 16 bits per channel", 1},
      {"a page picture of another size than its element", starter, "Data/Starter/Spread01/page1.png", "", "", small,
       scene1, "<ImagePath>page1.png",
       "warning: the picture Data/Starter/Spread01/page1.png is 100 x 60, but its element Page1 is 480 x 272", 0},
      {"a page picture larger than the device holds", starter, "Data/Starter/Spread01/page1.png", "", "",
       BlackPng(2000, 2000), scene1, "<ImagePath>page1.png",
       "the picture Data/Starter/Spread01/page1.png is never shown: 2000 x 2000 pixels take 11.5 MiB as a texture, "
       "more than the 9 MiB the device holds for all its pictures",
       1},
      {"a game's intro picture of 16 bits per channel", withGame, "Data/Starter/MiniGame/MiniGame3_intro.png", "", "",
       deep, cards, "<ImagePath>MiniGame3_intro.png",
       "the picture Data/Starter/MiniGame/MiniGame3_intro.png does not decode: 16 bits per channel", 1},
      {"a game's outro picture missing", withGame, "Data/Starter/MiniGame/MiniGame3_outro.png", "", "", "", cards,
       "<ImagePath>MiniGame3_outro.png", "the picture Data/Starter/MiniGame/MiniGame3_outro.png is missing", 1},
      {"a game's intro and outro spread missing", withGame, "Data/Starter/BookConfig.xml", "MiniGame\\MiniGame3.xml",
       "MiniGame\\MiniGameOne.xml", "", "Data/Starter/BookConfig.xml", "Name=\"MiniGame3\"",
       "the game's intro and outro spread Data/Starter/MiniGame/MiniGameOne.xml is missing", 1},
      {"a menu game button's picture missing", withGame, "Data/Xui/Menu/Starter_game_1.png", "", "", "",
       "Data/config.xml", "name=\"HUDMiniGamePreview\"",
       "warning: the menu's game button's picture 1, Data/Xui/Menu/Starter_game_1.png, is missing", 0},
      // The goal is then missing too, which the round cannot be played without.
      {"a misspelt key in a catch game's file", withGame, berry, "name=\"Goal\"", "name=\"Gaol\"", "", berry,
       "name=\"Gaol\"", "warning: the game never reads \"CatchObject.Game.Gaol\" (Gaol: did you mean Goal?)", 1},
      {"a catch game's float written as an int", withGame, berry, "name=\"FirstHalfTime\" type=\"float\"",
       "name=\"FirstHalfTime\" type=\"int\"", "", berry, "name=\"FirstHalfTime\"",
       "warning: CatchObject.Game.FirstHalfTime is written as int, not float: it reads as 0", 0},
      // The basket then never moves: no berry is caught.
      {"a catcher's speed written as an int", withGame, berry, "name=\"Speed\" type=\"float\"",
       "name=\"Speed\" type=\"int\"", "", berry, "name=\"Speed\"",
       "\"CatchObject.Vehicle.Speed\" is written as int, and the game reads it only as float: the catcher's speed "
       "must be above 0",
       1},
      {"a cue the game plays that no cue file defines", withGame, "Data/Sound/Cues/GameCues.xml",
       "SoundCueName=\"2B_1_A_Game_CA\"", "SoundCueName=\"2B_1_A_Game_Catch\"", "", book, "Name=\"MiniGame3\"",
       "the game plays the cue \"2B_1_A_Game_CA\" from package 2, which Data/Sound/Cues/GameCues.xml does not define: "
       "it plays nothing",
       1},
      {"a cue the berry game's file names that no cue file defines", withGame, berry, "value=\"BerryWon\"",
       "value=\"BerryWin\"", "", berry, "value=\"BerryWin\"",
       "\"CatchObject.Sound.Sound2\" names the cue \"BerryWin\" of package 2, which Data/Sound/Cues/GameCues.xml does "
       "not define: it plays nothing",
       1},
      {"a game entry on a page its spread lacks", withGame, book, "PageId=\"1\" Name=\"MiniGame3\"",
       "PageId=\"4\" Name=\"MiniGame3\"", "", book, "Name=\"MiniGame3\"",
       "the game entry MiniGame3 stands on page \"4\" of spread 1, which has no such page (its pages: 1, 2)", 1},
      {"a game entry on a spread the book lacks", withGame, book, "SpreadId=\"1\" PageId=\"1\" Name=\"MiniGame3\"",
       "SpreadId=\"5\" PageId=\"1\" Name=\"MiniGame3\"", "", book, "Name=\"MiniGame3\"",
       "the game entry MiniGame3 stands on spread \"5\", which the book does not list", 1},
      {"two pages with one id", starter, spread1, "<Page Id=\"2\"", "<Page Id=\"1\"", "", spread1,
       "<Page Id=\"1\" Type=\"1\"", "page 1 is listed twice (first at line 7): one of them never shows", 1},
      {"a gap in the page numbers", starter, spread1, "<Page Id=\"2\"", "<Page Id=\"3\"", "", spread1, "<Page Id=\"3\"",
       "page id 3 is outside the spread's numbering 1-2, which lacks page 2", 1},
      {"a font file that is not a font", starter, "Data/Fonts/ZOVirevuDode.ttf", "", "", "not a font",
       "Data/Xui/Skin/Default.xui", "<Font>ZOVirevuDode<",
       "the font \"Data/Fonts/ZOVirevuDode.ttf\" does not load as a font (TrueType or OpenType)", 1},
      {"an empty story text", starter, spread1, "Content=\"Pip has a lantern.\" TimeParam=\"0.434,0.978,1.380,2.077\"",
       "Content=\"\" TimeParam=\"\"", "", spread1, "Content=\"\"", "the story text is empty: the page shows no words",
       1},
      {"a negative word time", starter, spread1, "TimeParam=\"0.434,", "TimeParam=\"-0.434,", "", spread1,
       "TimeParam=\"-0.434", "warning: the time of word 1, -0.434, is negative: the player takes it as 0", 0},
      {"word times out of order", starter, spread1, "TimeParam=\"0.434,0.978,1.380", "TimeParam=\"0.434,1.380,0.978",
       "", spread1, "TimeParam=\"0.434,1.380,0.978",
       "the time of word 3, 0.978, comes before the word before it: the highlight skips the words between", 1},
      {"a .mid that is not MIDI", starter, spread1, "FilePath=\"page1.wav\"", "FilePath=\"page1.mid\"", "", spread1,
       "FilePath=\"page1.mid\"",
       "the sound \"Data/Starter/Spread01/Audio/page1.mid\" is not a MIDI file: it does not begin with \"MThd\"", 1,
       "Data/Starter/Spread01/Audio/page1.mid", "RIFF, a WAV's header"},
      {"a MIDI file cut short", starter, spread1, "FilePath=\"page1.wav\"", "FilePath=\"page1.mid\"", "", spread1,
       "FilePath=\"page1.mid\"", "is not a MIDI file: a chunk at byte 14 runs past the end of the file", 1,
       "Data/Starter/Spread01/Audio/page1.mid", std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\1\0\xFF", 23)},
      {"a sound of no kind the player plays", starter, spread1, "FilePath=\"page1.wav\"", "FilePath=\"page1.flac\"", "",
       spread1, "FilePath=\"page1.flac\"",
       "the sound \"Data/Starter/Spread01/Audio/page1.flac\" is no kind the player plays", 1,
       "Data/Starter/Spread01/Audio/page1.flac", std::string("fLaC\0\0\0\x22", 8)},
      {"a narration that does not decode, which the player would tell too", starter,
       "Data/Starter/Spread01/Audio/page1.wav", "", "", "RIFF cut short", spread1, "FilePath=\"page1.wav\"",
       "the sound \"Data/Starter/Spread01/Audio/page1.wav\" does not play: not a sound file the player reads", 1},
      {"a sound at a rate the player does not play", starter, "Data/Starter/Spread01/Audio/page1.wav", "", "",
       std::string(
           "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x0d\x03\0\x80\x1a\x06\0\x02\0\x10\0data\x04\0\0\0\0\0\0\0",
           48),
       spread1, "FilePath=\"page1.wav\"",
       "does not play: a sound of 1 channels at 200000 Hz, which the player does not play", 1},
      {"a name that differs in case from the file", starter, spread1, "FilePath=\"page1.wav\"",
       "FilePath=\"Page1.wav\"", "", spread1, "FilePath=\"Page1.wav\"",
       "the sound Data/Starter/Spread01/Audio/Page1.wav is missing: did you mean page1.wav?", 1},
      {"a folder where a sound should be", starter, spread1, "FilePath=\"page1.wav\"", "FilePath=\"voice.wav\"", "",
       spread1, "FilePath=\"voice.wav\"", "the sound Data/Starter/Spread01/Audio/voice.wav is a folder, not a file", 1,
       "Data/Starter/Spread01/Audio/voice.wav/page1.wav", "RIFF"},
      {"a story group at a level the book has not", starter, spread1, "<Events Level=\"1\" Type=\"eET_Story\">",
       "<Events Level=\"4\" Type=\"eET_Story\">", "", spread1, "<Events Level=\"4\"",
       "Level \"4\" is none of 0 (every level) and the reading levels 1-3: the group is never read", 1},
      // A reader at level 3 met a blank, silent page.
      {"a story page without words at a level the book offers", starter, spread1,
       "<Events Level=\"3\" Type=\"eET_Story\">", "<Events Level=\"2\" Type=\"eET_Story\">", "", spread1,
       "<Page Id=\"1\"",
       "page 1 has story words at level 1 but none at level 3 (a story Text in a group of that Level or of Level 0): "
       "a reader there sees the page blank and hears nothing",
       1},
      {"one spread listed again under another id", starter, book, "FilePath=\"Spread02\\\" Name=\"Spread02.xml\"",
       "FilePath=\"Spread01\\\" Name=\"Spread01.xml\"", "", book, "<Spread Id=\"2\"",
       "spread 2 is spread 1 again (Data/Starter/Spread01/Spread01.xml): its pages, and their questions, come round a "
       "second time",
       1},
      {"word times past the end of their narration", starter, spread1, "TimeParam=\"0.434,0.978,1.380,2.077\"",
       "TimeParam=\"0.434,0.978,1.380,9.760\"", "", spread1, "TimeParam=\"0.434,0.978,1.380,9.760\"",
       "the word times run to 9.76 s, past the end of the narration Data/Starter/Spread01/Audio/page1.wav", 1},
      {"a bare ampersand in a story text", starter, spread1, "Content=\"Pip has a lantern.\"",
       "Content=\"Pip & a lantern.\"", "", spread1, "Content=\"Pip & a lantern.\"",
       "the spread description does not read: an '&' at line 18 starts no reference: write \"&amp;\" for the "
       "character itself",
       1},
      {"a spread saved as UTF-16", starter, spread1, "", "", std::string("\xFF\xFE<\0S\0p\0r\0e\0a\0d\0/\0>\0", 18),
       spread1, "<", "the spread description does not read: UTF-16: save it as UTF-8", 1},
      {"a question no answer can satisfy", starter, "Data/Starter/Spread02/Spread02.xml",
       "Type=\"6\" TriggerType=\"1\" SourceName=\"Yes\"", "Type=\"7\" TriggerType=\"1\" SourceName=\"Yes\"", "",
       "Data/Starter/Spread02/Spread02.xml", "<Question Id=\"310\"",
       "question 310 has no right answer (an Animation or Text of Type 6): no answer can satisfy it", 1},
      {"a right answer pressed on no button of the question's box", starter, "Data/Starter/Spread02/Spread02.xml",
       "Type=\"6\" TriggerType=\"1\" SourceName=\"Yes\"", "Type=\"6\" TriggerType=\"1\" SourceName=\"Box\"", "",
       "Data/Starter/Spread02/Spread02.xml", "Type=\"6\" TriggerType=\"1\" SourceName=\"Box\"",
       "the right answer of question 310 is pressed on \"Box\", which is no button of its yes/no box (\"Yes\" or "
       "\"No\")",
       1},
      {"a right answer that is not pressed", starter, "Data/Starter/Spread02/Spread02.xml",
       "Type=\"6\" TriggerType=\"1\" SourceName=\"Yes\"", "Type=\"6\" TriggerType=\"0\" SourceName=\"Yes\"", "",
       "Data/Starter/Spread02/Spread02.xml", "Type=\"6\" TriggerType=\"0\"",
       "the right answer of question 310 has TriggerType \"0\", not 1: no press gives it", 1},
      {"fewer contents buttons than pages", starter, "Data/Xui/Menu.xui", "<Id>PreviewButton3</Id>",
       "<Id>PreviewButtonC</Id>", "", "Data/config.xml", "name=\"SpreadPageCount\"",
       "the menu Data/Xui/Menu.xui has no button PreviewButton3 for the 3 pages on its contents tab: number 3 cannot "
       "be opened from the menu",
       1},
      // What a child reads, measured in its font against its box.
      {"a choice label too long for its box", starter, spread1, "ChoiceText=\"Go on, Again\"",
       "ChoiceText=\"Go on, Again and again and again\"", "", spread1, "<Page Id=\"2\"",
       "warning: the choice label \"Again and again and again\" does not fit its box ClickableText1 of "
       "ISSpreadBranchSection (110 x 30 at 18 points): 218 px of it is cut",
       0},
      {"a prompt too long for its box", starter, spread1, "PromptText=\"Where will Pip go?\"",
       "PromptText=\"Where will Pip go on this long and starry night?\"", "", spread1, "<Page Id=\"2\"",
       "warning: the prompt \"Where will Pip go on this long and starry night?\" does not fit its box MessageText of "
       "ISSpreadBranchSection (300 x 34 at 16 points): ",
       0},
      {"a story text too long for its box", starter, spread1, "Content=\"Pip has a lantern.\"",
       "Content=\"Pipistrellus-of-the-hill has a lantern.\"", "", spread1, "Content=\"Pipistrellus",
       "warning: the story text \"Pipistrellus-of-the-hill has a lantern.\" does not fit its box Story1_1 (368 x 40 "
       "at 22 points): it is cut by 30 px at the bottom; shorten it",
       0},
      {"a game's rule too long for its intro card", withGame, "Data/Starter/MiniGame/MiniGame3.xml",
       "Content=\"Drag the basket and catch three berries!\"",
       "Content=\"Drag the basket left and right and catch three ripe red berries!\"", "",
       "Data/Starter/MiniGame/MiniGame3.xml", "Content=\"Drag the basket left",
       "warning: the story text \"Drag the basket left and right and catch three ripe red berries!\" does not fit its "
       "box IntroRule_1 (216 x 98 at 16 points): it is cut by 6 px at the bottom; shorten it",
       0},
      {"a badge's words too long for its card", starter, config, "value=\"You gave a right answer.\"",
       "value=\"You gave a right answer to the question about the lantern.\"", "", config,
       "value=\"You gave a right answer to",
       "warning: the badge's words \"You gave a right answer to the question about the lantern.\" does not fit its "
       "box MessageText of RewardPage (244 x 15 at 10 points): ",
       0},
      // What a child sees on the menu.
      {"contents pages past the book's spreads", starter, config, "name=\"SpreadPageCount\" type=\"int\" value=\"2\"",
       "name=\"SpreadPageCount\" type=\"int\" value=\"3\"", "", config, "name=\"SpreadPageCount\"",
       "warning: the menu's contents button 4 opens spread 3 (through TocMap), which the book does not list: "
       "SpreadPageCount and OtherPageCount add up to 4, more pages than the contents can open",
       0, menu, menuOfFour},
      {"contents page buttons the screen has no room for", starter, menu,
       "<Id>PreviewGroup</Id><Position>40,200,0</Position>", "<Id>PreviewGroup</Id><Position>40,240,0</Position>", "",
       config, "name=\"SpreadPageCount\"",
       "warning: the menu's contents have room for 0 of its 3 page buttons (PreviewGroup at y 240, 400 wide, in "
       "Data/Xui/Menu.xui): buttons 1 to 3 are not shown",
       0},
      {"a menu button past the screen's edge", starter, menu, "<Id>Down_Arrowhead</Id><Position>440,236,0</Position>",
       "<Id>Down_Arrowhead</Id><Position>460,250,0</Position>", "", menu, "<Id>Down_Arrowhead</Id>",
       "warning: the button \"Down_Arrowhead\" at (460, 250), 36 x 32, reaches 16 px past the screen's edge (480 x "
       "272): a press there meets nothing",
       0},
      {"a page button for a page the book lacks", starter, menu, "<Id>Story page</Id>", "<Id>Glossary page</Id>", "",
       menu, "<Id>Glossary page</Id>",
       "warning: the button \"Glossary page\" (\"Story\") opens the glossary, which the book has none of (no "
       "Book.Starter.GlossarySpread): the player does not show it; leave it out",
       0},
      {"a path with a space at its end", starter, spread1, "FilePath=\"page1.wav\"", "FilePath=\"page1.wav \"", "",
       spread1, "FilePath=\"page1.wav \"",
       "the sound \"Data/Starter/Spread01/Audio/page1.wav \" is missing: the name \"page1.wav \" has a space at its "
       "end",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempFolder dir;
    const std::string title = dir / "Title";
    fs::copy(c.title, title, fs::copy_options::recursive);
    // The three kinds of row are told apart by which strings are empty. This case has to be tested
    // first, since the next branch would take an empty `from` as a text to look for, find it at
    // position 0 and change nothing.
    if (c.bytes.empty() && c.from.empty()) {
      fs::remove(title + "/" + c.file);
    } else if (c.bytes.empty()) {
      // Replaces the first occurrence only, as in the sample title's test, and stops the test when
      // the text is gone from the title.
      std::string text = ScopedTempFolder::read(title + "/" + c.file);
      const std::size_t at = text.find(c.from);
      ASSERT_NE(at, std::string::npos) << c.from;
      text.replace(at, c.from.size(), c.to);
      dir.write("Title/" + c.file, text);
    } else {
      // The file's whole content is exchanged and its name kept, so what refers to it still does,
      // and the check meets the bad content instead of a missing file.
      dir.write("Title/" + c.file, c.bytes);
    }
    // Written after the main change, so that both are in place when the tool runs. A row may use
    // it for a second file of any kind, such as the menu with four contents buttons beside a
    // changed configuration.
    if (!c.also.empty()) dir.write("Title/" + c.also, c.alsoBytes);
    // Read back from disk after the changes, since `at` may be the file just changed and the tool
    // counts lines in that state.
    const std::string text = ScopedTempFolder::read(title + "/" + c.at);
    const std::size_t near = text.find(c.near);
    // Guards the row itself: with a text that is not there, LineOf would be asked about npos and
    // give the line of the last '<' in the file, a misleading expectation.
    ASSERT_NE(near, std::string::npos) << c.near;
    const ToolRun run = runTool("title check " + title);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    // The check's own lines only: the player's report of the same file is not among them.
    EXPECT_EQ(std::string::npos, (run.out + run.err).find("Storyloom: ")) << run.out << run.err;
    const std::string line = c.at + ":" + std::to_string(LineOf(text, near)) + ": ";
    // Several messages can share one file and line, so the search goes from one match of the
    // prefix to the next until an output line also holds the expected words. It restarts one
    // character further on, and ends with npos when no line has both.
    std::size_t found = run.out.find(line);
    while (found != std::string::npos &&
           run.out.substr(found, run.out.find('\n', found) - found).find(c.says) == std::string::npos)
      found = run.out.find(line, found + 1);
    // Prints the expected prefix and words followed by the whole output, so that a message that
    // moved to another line can be told from one that is gone.
    EXPECT_NE(found, std::string::npos) << line << c.says << "\n" << run.out;
  }
}

// A key of a world game's node that the game never reads, or reads as
// another type than it is written, as its info command and the title check
// tell it: the same line, with the nearest key the game reads. The info
// commands run in the title's folder, as their usage says.
TEST(TitleCheck, AWorldGameKeyTheGameNeverReadsOrReadsAsAnotherTypeIsOneWarningInItsInfoAndInTheTitleCheck) {
  // A row makes one edit in the title's configuration and then compares two commands. The node in
  // the message need not be the one the command names: the train's info for Book.RaceDay.MiniGame3
  // warns about keys under Book.Hobrin.Game7.
  const struct {
    const char* title;
    // Holds the command with its arguments. Its Data/config.xml is relative, which works only
    // because the tool is started in the title's folder below.
    const char* command;
    const char* from;  // the first one is misspelt
    const char* to;
    // Must be the complete text after the line number, up to the end of the line, because the test
    // adds a line break to it before searching.
    const char* says;
  } cases[] = {
      {"TheChase", "chase info Data/config.xml Book.Chase.TowRun", "name=\"RunSpeed\"", "name=\"RunSped\"",
       "warning: the game never reads \"Book.Chase.TowRun.RunSped\" (RunSped: did you mean RunSpeed?)"},
      {"TheRaceDay", "race info Data/config.xml Book.RaceDay.MiniGame1", "name=\"Pet_LongDistance\"",
       "name=\"Pet_LongDistanse\"",
       "warning: the game never reads \"Book.RaceDay.MiniGame1.Pet_LongDistanse\" (Pet_LongDistanse: did you mean "
       "Pet_LongDistance?)"},
      {"TheRaceDay", "train info Data/config.xml Book.RaceDay.MiniGame3", "name=\"StarDistance\"",
       "name=\"StarDistanse\"",
       "warning: the game never reads \"Book.Hobrin.Game7.OtherConfig.StarDistanse\" (StarDistanse: did you mean "
       "StarDistance?)"},
      // The tow truck then stands still, and the train never speeds up.
      {"TheChase", "chase info Data/config.xml Book.Chase.TowRun", "name=\"RunSpeed\" type=\"float\"",
       "name=\"RunSpeed\" type=\"int\"",
       "warning: \"Book.Chase.TowRun.RunSpeed\" is written as int, and the game reads it only as float: it reads as 0"},
      {"TheRaceDay", "train info Data/config.xml Book.RaceDay.MiniGame3", "name=\"MaxSpeed\" type=\"float\"",
       "name=\"MaxSpeed\" type=\"int\"",
       "warning: \"Book.Hobrin.Game7.SpeedValue.MaxSpeed\" is written as int, and the game reads it only as float: "
       "it reads as 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ScopedTempFolder dir;
    const std::string title = dir / "Title";
    fs::copy(std::string(SAMPLES_DIR) + "/" + c.title, title, fs::copy_options::recursive);
    std::string text = ScopedTempFolder::read(title + "/Data/config.xml");
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    dir.write("Title/Data/config.xml", text);
    // One string is used against both outputs, which is how the test shows that the two commands
    // word the warning alike. The line break at its end makes the match fail if either adds
    // something after it.
    const std::string line = "Data/config.xml:" + std::to_string(LineOf(text, at)) + ": " + c.says + "\n";
    // Starting in the title's folder also makes "chase info" and its like print the path as
    // Data/config.xml, the same as "title check" does, so that `line` fits both.
    const ToolRun info = runToolAt("cd " + title + " && " + STORYLOOM_TOOL_PATH, c.command);
    EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out << info.err;
    const ToolRun check = runTool("title check " + title);
    // Such a key is a warning, so the title as a whole still passes, even when the value then
    // reads as 0.
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find(line), std::string::npos) << line << check.out;
  }
}

// A chase run too slow for its time at its run speed, or short of the
// letters its score asks, and a race too long for its time at the racer's
// fastest: each a warning at its node's line, as "chase info" and "race
// info" warn of it.
TEST(TitleCheck, AWorldRunItsNodeMayKeepFromBeingWonIsAWarningAtItsNode) {
  // Each row changes one number just far enough to make the run impossible: 8 seconds in place of
  // 15 for the tow run, 5 in place of 8 for the dog race, and 4 letters asked of a level that has
  // 3.
  const struct {
    const char* what;
    const char* title;
    const char* from;  // the first occurrence after `after` is replaced
    // Names the node to start from. Keys such as TotalTime can stand in more than one node, and
    // without this the first one in the file would be changed, whichever game it belongs to.
    const char* after;
    const char* to;
    const char* says;
  } cases[] = {
      {"a tow run shorter than its length at its speed", "TheChase", "name=\"TotalTime\" type=\"float\" value=\"15\"",
       "<node name=\"TowRun\"", "name=\"TotalTime\" type=\"float\" value=\"8\"",
       "warning: Book.Chase.TowRun: GameLength / RunSpeed is above TotalTime: at its run speed the runner cannot "
       "arrive in time"},
      {"a Skelvane run asking more letters than its level has", "TheChase",
       "name=\"ScoreRequied\" type=\"int\" value=\"3\"", "<node name=\"SkelvaneRun\"",
       "name=\"ScoreRequied\" type=\"int\" value=\"4\"",
       "warning: Book.Chase.SkelvaneRun: the level has 3 letters for ScoreRequied 4: the run cannot be won by "
       "letters"},
      {"a dog race longer than its time at the dog's fastest", "TheRaceDay",
       "name=\"TotalTime\" type=\"float\" value=\"8\"", "<node name=\"MiniGame2\"",
       "name=\"TotalTime\" type=\"float\" value=\"5\"",
       "warning: Book.RaceDay.MiniGame2: GameLength at the fastest of RunSpeed, FastSpeed and InvincibleSpeed takes "
       "longer than TotalTime: the racer cannot arrive in time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempFolder dir;
    const std::string title = dir / "Title";
    fs::copy(std::string(SAMPLES_DIR) + "/" + c.title, title, fs::copy_options::recursive);
    std::string text = ScopedTempFolder::read(title + "/Data/config.xml");
    const std::size_t node = text.find(c.after);
    ASSERT_NE(node, std::string::npos) << c.after;
    // Starts at the node and does not stop at its end. If the key were taken out of this node, the
    // search could run on into a later one, so keep `from` in step with the node's values.
    const std::size_t at = text.find(c.from, node);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    dir.write("Title/Data/config.xml", text);
    const ToolRun run = runTool("title check " + title);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The expected line is that of the node's opening tag, not that of the changed key, as the
    // warning is about several values together. `node` lies before the edit, so its position is
    // still right in the changed text.
    const std::string line = "Data/config.xml:" + std::to_string(LineOf(text, node)) + ": " + c.says + "\n";
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
}

// A race whose racer starts outside its map (a dark, empty race that
// cannot be won) or whose finish lies past the map's end (a run through
// black to "too slow"): the race refuses to start, and the check fails it
// with the race's words at its node.
TEST(TitleCheck, ARaceThatDoesNotFitItsMapFailsAtItsNode) {
  // The changed file is the level in one row and the configuration in the other, while the message
  // is expected at the game's node in the configuration both times. The map is 2560 x 352 pixels:
  // y = 1900 is below its 352 rows, and a length of 4000 is beyond its 2560 columns.
  const struct {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
    const char* says;
  } cases[] = {
      {"a racer's start y 1900 for 190", "Data/Levels/Race1.xml", "initialPositionY=\"190\"",
       "initialPositionY=\"1900\"",
       "Book.RaceDay.MiniGame1: the level's player starts at (100, 1900), outside the map's 2560 x 352 pixels"},
      {"a finish past the map's end", "Data/config.xml", "name=\"GameLength\" type=\"int\" value=\"1500\"",
       "name=\"GameLength\" type=\"int\" value=\"4000\"",
       "Book.RaceDay.MiniGame1: GameLength 4000 runs past the end of the map's 2560 x 352 pixels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempFolder dir;
    const std::string title = dir / "Title";
    fs::copy(std::string(SAMPLES_DIR) + "/TheRaceDay", title, fs::copy_options::recursive);
    std::string text = ScopedTempFolder::read(title + "/" + c.file);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    dir.write("Title/" + std::string(c.file), text);
    // Read after the edit, because in the second row the configuration is the file that was
    // changed. The line has to be counted in the version that the tool sees.
    const std::string config = ScopedTempFolder::read(title + "/Data/config.xml");
    // Ends with the row's words and no line break, so the message may go on after them. The first
    // node called MiniGame1 in the file is taken as the race's.
    const std::string line =
        "Data/config.xml:" + std::to_string(LineOf(config, config.find("<node name=\"MiniGame1\""))) + ": " + c.says;
    const ToolRun run = runTool("title check " + title);
    // The race would refuse to start, so this counts as an error. The runs in the test above can
    // at least be played, and there the same command returns 0.
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
}

// A key of the bongo car's file that the game never reads, and one it reads
// as another type than it is written: each a warning at its line.
TEST(TitleCheck, ABongoKeyTheGameNeverReadsOrReadsAsAnotherTypeIsAWarningAtItsLine) {
  ScopedTempFolder dir;
  const std::string title = dir / "Title";
  fs::copy(SAMPLE_TITLE, title, fs::copy_options::recursive);
  const std::string file = "Data/LanternFox/MiniGame/Bongo/Bongo.xml";
  std::string text = ScopedTempFolder::read(title + "/" + file);
  // Both edits go into one copy and are checked by a single run, so the test also shows that one
  // warning does not keep the other from being printed.
  const struct {
    const char* from;
    const char* to;
    const char* says;
  } edits[] = {
      {"name=\"CatchRobot\"", "name=\"CatchRobbot\"",
       "warning: the game never reads \"SoundSequence.CatchRobbot\" (CatchRobbot: did you mean CatchRobot?)"},
      // The driver then never slows down.
      {"name=\"SpeedDown\" type=\"float\"", "name=\"SpeedDown\" type=\"int\"",
       "warning: \"ConstValue.SpeedDown\" is written as int, and the game reads it only as float: it reads as 0"},
  };
  std::vector<std::string> lines;
  for (const auto& e : edits) {
    // Searches the text as the earlier edit left it. A new entry must not look for something that
    // an entry before it has already changed.
    const std::size_t at = text.find(e.from);
    ASSERT_NE(at, std::string::npos) << e.from;
    text.replace(at, std::string(e.from).size(), e.to);
    // The line number is worked out right after its own edit. It stays right when a later edit
    // shifts the characters, because the replacements add and remove no line breaks; an edit that
    // did would have to come after those below it in the file.
    lines.push_back(file + ":" + std::to_string(LineOf(text, at)) + ": " + e.says + "\n");
  }
  // Written once, after the loop, so that the file holds both mistakes when the tool runs.
  dir.write("Title/" + file, text);
  const ToolRun run = runTool("title check " + title);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  for (const std::string& line : lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

// A game's badge counts the game of its name, wherever the book lists it.
TEST(TitleCheck, AGameBadgeIsNeverEarnedWhenTheBookDoesNotListItsGame) {
  ScopedTempFolder dir;
  const std::string title = dir / "Title";
  fs::copy(SAMPLE_TITLE, title, fs::copy_options::recursive);
  const std::string book = title + "/Data/LanternFox/BookConfig.xml";
  std::string text = ScopedTempFolder::read(book);
  // The two spaces of indentation are part of the search text, so that the erase below starts at
  // the beginning of the line and leaves no stray blanks.
  const std::size_t at = text.find("  <MiniGame SpreadId=\"7\" PageId=\"2\"");
  ASSERT_NE(at, std::string::npos);
  // Removes the whole entry through its line break. The count is the position after the break less
  // the start: with `at` = 100 and the break at 180, it is 181 - 100 = 81 characters.
  text.erase(at, text.find('\n', at) + 1 - at);
  dir.write("Title/Data/LanternFox/BookConfig.xml", text);
  const ToolRun run = runTool("title check " + title);
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("badge 15 (goal 1) is never earned: it counts the game \"MiniGame2\", which the book does "
                         "not list"),
            std::string::npos)
      << run.out;
  // The other half of the rule: taking MiniGame2 off the list must cost only the badge that counts
  // it. Badge 16 would be named here too if badges were matched to games by their place in the
  // list.
  EXPECT_EQ(run.out.find("badge 16 (goal"), std::string::npos) << "MiniGame3 is still listed, second\n" << run.out;
}

// A file cut short inside a text, whose error TinyXML places at no line, is
// reported at the last line that holds anything.
TEST(TitleCheck, AFileCutShortIsReportedAtItsLastLine) {
  const struct {
    const char* file;
    // The file is cut directly behind this text, which lies inside an element whose closing tag is
    // then gone.
    const char* cutAfter;
    // Stops at the colon, because what follows is the parser's own wording, which this test does
    // not fix.
    const char* says;
  } cases[] = {
      {"Data/LanternFox/BookConfig.xml", "<LoadingScene>Load", "the book description does not read: "},
      {"Data/LanternFox/Spread01/Spread01.xml", "<XuiFile>Spr", "the spread description does not read: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ScopedTempFolder dir;
    const std::string title = dir / "Title";
    fs::copy(SAMPLE_TITLE, title, fs::copy_options::recursive);
    std::string text = ScopedTempFolder::read(title + "/" + c.file);
    const std::size_t at = text.find(c.cutAfter);
    ASSERT_NE(at, std::string::npos);
    // The two added line breaks are the point of the test: the file now ends below the cut, so
    // reporting its very last line would give a number that is too high. `at` is still valid, as
    // the text before the cut is unchanged.
    text = text.substr(0, at + std::string(c.cutAfter).size()) + "\n\n";
    dir.write("Title/" + std::string(c.file), text);
    const ToolRun run = runTool("title check " + title);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    // `at` is on the '<' of the element that was cut, which is on the last line with any text, so
    // LineOf gives the line the message must name.
    const std::string line = std::string(c.file) + ":" + std::to_string(LineOf(text, at)) + ": " + c.says;
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
}

// Settings under which a level cannot change or a page never shows are
// warnings: the book still plays.
TEST(TitleCheck, SettingsThatLeaveALevelOrAPageUnreachableAreWarned) {
  const struct {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
    const char* says;
  } cases[] = {
      // NumActivity 1 asks for activity 1 at every level it rises from.
      {"another activity at level 2", "Data/LanternFox/Spread05/Spread05.xml",
       "<Events Level=\"2\" Type=\"eET_Activity\" Id=\"1\">", "<Events Level=\"2\" Type=\"eET_Activity\" Id=\"2\">",
       "warning: at level 2 no activity has the Id 1"},
      {"more answers than questions", "Data/config.xml", "name=\"LvAssessment\" type=\"int\" value=\"5\"",
       "name=\"LvAssessment\" type=\"int\" value=\"9\"",
       "warning: at level 1 the book asks 5 different questions, fewer than \"LvAssessment\" 9"},
      {"no rise threshold", "Data/config.xml", "<p name=\"LvUpThreshold\" type=\"float\" value=\"0.8\"/>", "",
       "LvUpThreshold\" is missing (0): every assessment raises the level, a wrong answer too"},
      {"a branch choice into its own spread", "Data/LanternFox/Spread02/Spread02.xml", "ChoiceSpreadId=\"3,4\"",
       "ChoiceSpreadId=\"3,2\"", "warning: a branch choice leads into its own spread 2"},
      {"a second page on the title spread", "Data/LanternFox/Spread00/Spread00.xml", "  </Page>\n</Spread>",
       "  </Page>\n  <Page Id=\"2\"/>\n</Spread>", "warning: spread 0 is the book's title page"},
      // "Pond" opened the garden: both ways lead to one spread.
      {"two ways to one spread", "Data/LanternFox/Spread02/Spread02.xml", "ChoiceSpreadId=\"3,4\"",
       "ChoiceSpreadId=\"3, 3\"",
       "Data/LanternFox/Spread02/Spread02.xml:7: warning: choices 1 and 2 both lead to page 1 of spread 3: whichever "
       "the reader picks, the same page opens"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempFolder dir;
    const std::string title = dir / "Title";
    fs::copy(SAMPLE_TITLE, title, fs::copy_options::recursive);
    std::string text = ScopedTempFolder::read(title + "/" + c.file);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    // An empty `to` deletes the setting, as the row without a rise threshold needs it. A missing
    // setting then counts as 0, by the text of that warning.
    text.replace(at, std::string(c.from).size(), c.to);
    dir.write("Title/" + std::string(c.file), text);
    const ToolRun run = runTool("title check " + title);
    // Separates these rows from the mistakes above: the words must be printed and the status must
    // still be 0.
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.says << "\n" << run.out;
  }
}

// The starter as a book of four pages in a group three buttons wide: with
// its page arrows the contents show in pages and the check says nothing of
// room; without one it warns that the arrows would show them; in a group too
// narrow even for pages it warns alone.
TEST(TitleCheck, ContentsPastARowAreWarnedOnlyWhereTheyStillCannotAllBeShown) {
  const std::string starter = std::string(SAMPLES_DIR) + "/TheStarter";
  // The rows differ in two things, the width of the button group and the name of the forward
  // arrow. At 130 wide, three of the four buttons fit; at 80 only one does.
  const struct {
    const char* what;
    const char* width;
    // The Id that the forward arrow is given. "ContentsForward" is the name it has already, so the
    // edit changes nothing; any other name takes the arrow away as far as the check is concerned.
    const char* forward;
    // The last row's text ends in a line break, so it matches only when the hint about the arrows
    // is not added. The row before it includes that hint.
    const char* says;  // null: no line of room
  } cases[] = {
      {"in pages between the arrows", "130", "ContentsForward", nullptr},
      {"without the forward arrow", "130", "ContentsNext",
       "warning: the menu's contents have room for 3 of its 4 page buttons (PreviewGroup at y 200, 130 wide, in "
       "Data/Xui/Menu.xui): buttons 4 to 4 are not shown; the buttons \"ContentsBack\" and \"ContentsForward\" in "
       "PreviewGroup would show them in pages"},
      {"in a group too narrow for pages", "80", "ContentsForward",
       "warning: the menu's contents have room for 1 of its 4 page buttons (PreviewGroup at y 200, 80 wide, in "
       "Data/Xui/Menu.xui): buttons 2 to 4 are not shown\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempFolder dir;
    const std::string title = dir / "Title";
    fs::copy(starter, title, fs::copy_options::recursive);
    // Each call reads the file again and writes it back, so several edits to the menu build on one
    // another. An ASSERT inside returns from the lambda alone: the test is marked as failed, but
    // the remaining edits and the run still take place.
    auto edit = [&](const std::string& file, const std::string& from, const std::string& to) {
      std::string text = ScopedTempFolder::read(title + "/" + file);
      const std::size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
      dir.write("Title/" + file, text);
    };
    // The starter has three pages on its contents tab, two of them from SpreadPageCount. Raising
    // that to 3 makes four, one more than fits in a group 130 wide.
    edit("Data/config.xml", "name=\"SpreadPageCount\" type=\"int\" value=\"2\"",
         "name=\"SpreadPageCount\" type=\"int\" value=\"3\"");
    // The position is repeated unchanged and only the width differs, so whether the buttons fit is
    // decided by the row's number.
    edit("Data/Xui/Menu.xui", "<Id>PreviewGroup</Id><Position>40,200,0</Position><Width>400</Width>",
         std::string("<Id>PreviewGroup</Id><Position>40,200,0</Position><Width>") + c.width + "</Width>");
    // The opening of the third button is used as an anchor: a fourth button with nothing but an Id
    // is put in front of it, and the anchor is written back behind. Its place among its neighbours
    // does not matter to this test, which finds buttons by their Id. Without it the missing button
    // would be reported as an error.
    const std::string third = "<XuiButton><Properties><Id>PreviewButton3</Id>";
    edit("Data/Xui/Menu.xui", third, "<XuiButton><Properties><Id>PreviewButton4</Id></Properties></XuiButton>" + third);
    edit("Data/Xui/Menu.xui", "<Id>ContentsForward</Id>", std::string("<Id>") + c.forward + "</Id>");
    const ToolRun run = runTool("title check " + title);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // A null text asks for silence: the phrase common to both warnings must not appear at all,
    // whatever numbers it would have carried.
    if (c.says)
      EXPECT_NE(run.out.find(c.says), std::string::npos) << c.says << "\n" << run.out;
    else
      EXPECT_EQ(run.out.find("have room for"), std::string::npos) << run.out;
  }
}

// The edit puts a blank between the slash and the '>' of one tag, which XML does not allow. The
// configuration is read before the rest of the title can be found, so the report must begin with
// its path.
TEST(TitleCheck, AConfigurationThatDoesNotParseIsOneLineWithItsLine) {
  ScopedTempFolder dir;
  const std::string title = dir / "Title";
  fs::copy(SAMPLE_TITLE, title, fs::copy_options::recursive);
  std::string text = ScopedTempFolder::read(title + "/Data/config.xml");
  const std::string from = "<p name=\"StartPage\" type=\"int\" value=\"1\"/>";
  // There is no separate check that the text was found. If it is missing, replace is called with
  // npos and throws std::out_of_range, which fails the test there.
  text.replace(text.find(from), from.size(), "<p name=\"StartPage\" type=\"int\" value=\"1\"/ >");
  dir.write("Title/Data/config.xml", text);
  const ToolRun run = runTool("title check " + title);
  EXPECT_EQ(run.status, 1);
  // Asking rfind to search from position 0 tests whether the output starts with the path, without
  // looking further. A message printed before it would fail this.
  EXPECT_EQ(run.out.rfind("Data/config.xml:", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("the configuration does not read: a parse error at line"), std::string::npos) << run.out;
}

}  // namespace

// Editors write a UTF-8 byte-order mark at the start of a file; it is no
// part of the XML, and a title whose every XML file starts with one checks
// as the title itself does.
TEST(TitleCheck, ATitleWhoseXmlFilesStartWithAByteOrderMarkPasses) {
  ScopedTempFolder dir;
  const std::string title = dir / "Title";
  fs::copy(std::string(SAMPLES_DIR) + "/TheStarter", title, fs::copy_options::recursive);
  // Counts the changed files, so that the test cannot pass on an unmarked copy if the extensions
  // or the layout of the starter change.
  int marked = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(title)) {
    const std::string ext = entry.path().extension().string();
    // The scenes and skins are .xui files and are XML as well, so both extensions are needed.
    // Pictures, sounds and fonts must stay as they are, as three extra bytes in front would damage
    // them.
    if (!entry.is_regular_file() || (ext != ".xml" && ext != ".xui")) continue;
    const std::string text = ScopedTempFolder::read(entry.path().string());
    // The path is taken relative to the temporary folder and not to the title, so it begins with
    // "Title/" as `write` expects. The file is replaced under its own name, and no entry is added
    // to the folders being walked.
    dir.write(fs::relative(entry.path(), dir.path()).string(), "\xEF\xBB\xBF" + text);
    ++marked;
  }
  ASSERT_GT(marked, 10);
  const ToolRun run = runTool("title check " + title);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("0 errors, "), std::string::npos) << run.out;
}

namespace {

// "NONE" names no second skin, as an empty value does: the player loads none
// and goes on, and the check looks for none.
TEST(TitleCheck, ASecondSkinOfNoneIsNoSkinToLookFor) {
  ScopedTempFolder dir;
  const std::string title = dir / "Title";
  fs::copy(std::string(SAMPLES_DIR) + "/TheStarter", title, fs::copy_options::recursive);
  std::string text = ScopedTempFolder::read(title + "/Data/config.xml");
  // Serves as the place to insert at. The new setting is written straight behind this one, which
  // puts it in the same node without having to find that node's end.
  const std::string skin = "<p name=\"XuiDefaultSkin\" type=\"string\" value=\"Skin\\Default.xui\"/>";
  ASSERT_NE(text.find(skin), std::string::npos);
  text.replace(text.find(skin), skin.size(), skin + "<p name=\"XuiSkin2\" type=\"string\" value=\"NONE\"/>");
  dir.write("Title/Data/config.xml", text);
  const ToolRun run = runTool("title check " + title);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // A check that took the value for a file name would print it in its message, so its absence from
  // the output is tested apart from the status.
  EXPECT_EQ(run.out.find("NONE"), std::string::npos) << run.out;
}

// A title written from the file formats alone, without the starter, with
// no second skin ("NONE"); and a whack-a-mole text that plays a timeline of
// a control of its scene, which the player plays: both check clean.
TEST(TitleCheck, ATitleWrittenFromTheFormatsAloneAndAMoleTextOnAControlCheckClean) {
  // PARTS_ALONE must be a string literal, as it is joined to the command when compiling. The title
  // is checked where it lies, without a copy, because nothing in it is changed.
  const ToolRun alone = runTool("title check " PARTS_ALONE);
  EXPECT_EQ(alone.status, 0) << alone.out << alone.err;
  // The output is compared as a whole, so a single warning fails this too. Most of the other tests
  // that expect a pass look only for the error count.
  EXPECT_EQ(alone.out, "0 errors, 0 warnings\n");

  ScopedTempFolder dir;
  const std::string title = dir / "Title";
  fs::copy(SAMPLE_TITLE, title, fs::copy_options::recursive);
  const std::string mole = "Data/LanternFox/MiniGame/Mole/Mole.xml";
  std::string text = ScopedTempFolder::read(title + "/" + mole);
  const std::string miss = "value=\"play_sequence MoleMiss 2\"";
  ASSERT_NE(text.find(miss), std::string::npos);
  // The whole attribute is exchanged, from a text that plays a cue to one that plays an animation
  // on the control Star, so the check of commands has to look into the scene and not into the cue
  // files.
  text.replace(text.find(miss), miss.size(), "value=\"play_animation Star Shine EndShine\"");
  dir.write("Title/" + mole, text);
  // Both commands look at the mole game's text, so the new command must be accepted by each. The
  // trailing space in the strings separates them from the path.
  for (const char* command : {"title check ", "game check "}) {
    const ToolRun run = runTool(command + title);
    EXPECT_EQ(run.status, 0) << command << run.out << run.err;
    EXPECT_EQ(run.out.find("Play timeline failed"), std::string::npos) << command << run.out;
  }
}

// "title new": the starter under a name and ids of its own, which checks
// clean; what cannot be made is one line and leaves nothing behind.
TEST(TitleNew, MakesTheStarterUnderABookNameAndIdsOfItsOwnThatCheckClean) {
  ScopedTempFolder folder;
  const std::string made = folder / "MyTale";
  const ToolRun run = runTool("title new Tale " + made);
  // An ASSERT, because what follows examines the folder this run should have made.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("its book Tale"), std::string::npos) << run.out;
  const ToolRun check = runTool("title check " + made);
  EXPECT_EQ(check.status, 0) << check.out;
  // Compared whole to rule out warnings as well. This matters for the ids: a copy that kept the
  // starter's would pass with status 0 but print two warnings, as the last test shows.
  EXPECT_EQ(check.out, "0 errors, 0 warnings\n");
  EXPECT_TRUE(fs::is_directory(made + "/Data/Tale"));
  EXPECT_FALSE(fs::exists(made + "/Data/Starter"));
  EXPECT_TRUE(fs::exists(made + "/Data/Xui/Menu/Tale_preview_1.png"));
  // No text names the starter's book, its ids or the generator that wrote it.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(made)) {
    const std::string ext = entry.path().extension().string();
    // The .json files are included here, unlike in the test of byte-order marks, because
    // MetaInfo.json is where the product's ids are kept.
    if (!entry.is_regular_file() || (ext != ".xml" && ext != ".xui" && ext != ".json")) continue;
    const std::string text = ScopedTempFolder::read(entry.path().string());
    // The starter's folder is looked for with both kinds of slash, since the title's files write
    // paths either way, as "Skin\\Default.xui" in the configuration shows.
    for (const char* starter : {"Data/Starter", "Data\\Starter", "Written by tools/samples", "2009", "SL-ST-0001"})
      EXPECT_EQ(text.find(starter), std::string::npos) << entry.path() << " holds " << starter;
  }

  // Never created by the test. The refused calls name it as their target, so a folder left by one
  // of them would show in the listing at the end.
  const std::string other = folder / "Other";
  // Status 2 stands for a name that cannot be a book's, and 1 for a folder that is in the way or
  // missing. The first row is refused because `made` exists since the first run above, so these
  // calls have to come after it.
  const struct {
    std::string args;
    int status;
    const char* says;
  } refused[] = {
      {"title new Tale " + made, 1, "is there already"},
      {"title new 9Lives " + other, 2, "9Lives is no book name"},
      {"title new My-Tale " + other, 2, "is no book name"},
      {"title new Tale " + other + " " + folder / "NoStarter", 1, "no such folder"},
  };
  for (const auto& r : refused) {
    const ToolRun no = runTool(r.args);
    EXPECT_EQ(no.status, r.status) << r.args;
    // The first line break must be the last character, which means exactly one line. With an empty
    // text both sides would be the largest size_t and compare equal; the search for the row's
    // words below then fails instead.
    EXPECT_EQ(no.err.find('\n'), no.err.size() - 1) << r.args << "\n" << no.err;
    EXPECT_NE(no.err.find(r.says), std::string::npos) << r.args << "\n" << no.err;
  }
  // Lists the top of the temporary folder after the refused calls. With a single expected name,
  // the unspecified order of a directory listing cannot matter.
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"MyTale"});
}

// A copy of the starter that keeps its ids is told from it by nothing in a
// parent's report: the check warns of each id, and of none in the starter.
TEST(TitleCheck, ATitleOtherThanTheStarterWithTheStartersIdsIsWarnedOfEach) {
  // The copy differs from the starter in its folder's name and in nothing else, so the warnings
  // below can come only from the ids it kept.
  ScopedTempFolder folder;
  const std::string copy = folder / "MyCopy";
  fs::copy(std::string(SAMPLES_DIR) + "/TheStarter", copy, fs::copy_options::recursive);
  const ToolRun check = runTool("title check " + copy);
  EXPECT_EQ(check.status, 0) << check.out;
  // These messages carry the line number 0, as MetaInfo.json is JSON and not one of the XML files
  // whose lines the other tests count.
  EXPECT_NE(check.out.find("MetaInfo.json:0: warning: productId is the starter's, 2009"), std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("MetaInfo.json:0: warning: partNumber is the starter's, SL-ST-0001"), std::string::npos)
      << check.out;
  // The line break in front ties the count to the start of the last line, so that a number such as
  // 10 cannot match. Together with the two lines above, the total shows that nothing else is
  // warned of.
  EXPECT_NE(check.out.find("\n0 errors, 2 warnings"), std::string::npos) << check.out;
}

}  // namespace
