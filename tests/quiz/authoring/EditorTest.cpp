// The bank editor's work without its window: the number box, the menu
// states across the commands, saving that fails, and the question screens'
// text conversions and commands.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "TempFolder.h"
#include "authoring/frmAdd.h"
#include "authoring/frmEdit.h"
#include "authoring/frmEditTN.h"
#include "authoring/mUniMsgBox.h"

namespace {

using frmEditTN::CloseResult;
using frmEditTN::MenuState;

// One box the editor asked for, with its text and style exactly as passed, kept in order so a test
// can check the wording and style of the last one.
struct ShownMessage {
  std::wstring text;
  int style;
};

// Records what the editor's window would show; answers boxes and dialogs from a script.
class FakeEditorView : public frmEditTN::EditorView {
 public:
  // Every box is recorded before it is answered, so boxes that fall back to the default still
  // appear in messages. Scripted answers are used front first, one per box, and once the script is
  // empty every further box gets AnswerOk.
  int UniMsgBox(std::wstring_view text, int style) override {
    messages.push_back({std::wstring(text), style});
    if (answers.empty()) return mUniMsgBox::AnswerOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Each rendered page is kept and reported as shown. Tests count pages to tell whether a command
  // redrew the question, and search the last page for expected text.
  bool ShowPage(const std::wstring& html) override {
    pages.push_back(html);
    return true;
  }
  // Open and Save dialogs draw from one shared queue, so a test pushes file names in the order the
  // dialogs will appear, whichever kind they are.
  std::wstring ShowOpen(std::wstring_view filter) override { return Choose(filter); }
  std::wstring ShowSave(std::wstring_view filter) override { return Choose(filter); }
  void OpenAdd() override { ++addsOpened; }
  // Only the record's question text is kept. That is enough to tell which question was handed
  // over, together with the field number and folder passed.
  void OpenEdit(const QuestionRecord& record, int field, const std::wstring& folder) override {
    edited.push_back({record.CauHoi, field, folder});
  }
  void CloseEditor() override { ++closes; }

  // Logs the filter each dialog was given, then returns the next scripted name. When the queue is
  // empty it returns an empty name.
  std::wstring Choose(std::wstring_view filter) {
    filters.emplace_back(filter);
    if (files.empty()) return {};
    std::wstring file = files.front();
    files.pop_front();
    return file;
  }
  // Returns an empty string when nothing was shown, so a comparison fails plainly instead of
  // reading from an empty vector.
  std::wstring LastMessage() const { return messages.empty() ? L"" : messages.back().text; }

  // One OpenEdit call as the editor made it.
  struct Edit {
    std::wstring question;
    int field;
    std::wstring folder;
  };
  std::vector<ShownMessage> messages;
  std::deque<int> answers;
  std::deque<std::wstring> files;
  std::vector<std::wstring> filters;
  std::vector<std::wstring> pages;
  std::vector<Edit> edited;
  int addsOpened = 0;
  int closes = 0;
};

// Question n+1 gets text "Q" plus its number, fixed answers a to d, and a key that cycles A, B, C,
// D by index. For example n=5 gives 5%4=1, key 'B'. A count of 0 writes a bank with no questions.
// A failed ASSERT here only returns from this helper, so the calling test carries on.
void WriteBank(const std::wstring& path, int count) {
  std::vector<QuestionRecord> records(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) {
    records[static_cast<size_t>(n)] = {L"Q" + std::to_wstring(n + 1), L"a", L"b", L"c", L"d", L"ABCD"[n % 4]};
  }
  ASSERT_TRUE(WriteBankFile(path, records));
}

// Members are built in declaration order, and editor takes view by reference, so view must stay
// declared before editor. Every test starts with Form_Load already run.
class EditorTest : public testing::Test {
 protected:
  void SetUp() override { editor.Form_Load(); }
  // Opens a bank file through the Open command.
  void Open(const std::wstring& path) {
    // The path is queued before the click so that the Open dialog hands it back.
    view.files.push_back(path);
    editor.mnuOpen_Click();
  }
  // Calls AddQues directly, skipping the Add screen and the menu's enabled state, with fixed
  // answers and key B unless given.
  void Add(const wchar_t* question, const wchar_t* key = L"B") {
    editor.AddQues(question, L"a", L"b", L"c", L"d", key);
  }

  TempFolder folder;
  FakeEditorView view;
  frmEditTN::Editor editor{view};
};

TEST_F(EditorTest, NumberBoxShowsAQuestionOnlyForANumberOfTheBank) {
  WriteBank(folder / L"b.xml", 12);
  Open(folder / L"b.xml");
  ASSERT_EQ(editor.Bank().Count(), 12);
  // The expected values show that a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and
  // 12.5 gives 12, while 12.51 rounds to 13 and is out of range. Reading stops at the first
  // character outside a plain number, so 12abc gives 12 and 5e1 gives 5. A leading space is
  // skipped.
  const struct {
    const wchar_t* text;
    int shown;  // 0: the question shown stays
  } cases[] = {
      {L"2.5", 2},  {L"3.5", 4},   {L"12abc", 12}, {L"0", 0},     {L"-1", 0},   {L"13", 0},
      {L"99999", 0}, {L"", 0},     {L"abc", 0},    {L" 7", 7},    {L"1.5", 2},  {L"4.50001", 5},
      {L"11.5", 12}, {L"12.5", 12}, {L"12.51", 0}, {L"70000", 0},  {L"5e1", 5},
  };
  for (const auto& c : cases) {
    // Question 6 is shown before each case, so a rejected entry is recognised by Current() still
    // being 6 and no new page.
    editor.txtCauSo_Change(L"6");
    ASSERT_EQ(editor.Bank().Current(), 6);
    const size_t pages = view.pages.size();
    editor.txtCauSo_Change(c.text);
    // The typed text is never rewritten, even when it is rounded or rejected.
    EXPECT_EQ(editor.Display().txtCauSo, c.text) << "the box keeps what was typed";
    EXPECT_EQ(editor.Bank().Current(), c.shown ? c.shown : 6) << c.text;
    // An accepted number draws exactly one page; a rejected one draws none.
    EXPECT_EQ(view.pages.size(), pages + (c.shown ? 1 : 0)) << c.text;
    if (c.shown) {
      // The question's text followed directly by the answer A marker shows that the record of that
      // number was rendered.
      EXPECT_NE(view.pages.back().find(L"Q" + std::to_wstring(c.shown) + L"<p>A) "), std::wstring::npos) << c.text;
      // Previous is enabled everywhere but question 1, and Next everywhere but question 12, the
      // last.
      EXPECT_EQ(editor.Display().cmdTruoc, c.shown != 1);
      EXPECT_EQ(editor.Display().cmdSau, c.shown != 12);
    }
  }
  // Setting the box to the number it already holds shows the question again.
  editor.txtCauSo_Change(L"1");
  // Question 1 is now shown, so the Previous click that follows is checked to draw no page.
  const size_t pages = view.pages.size();
  editor.cmdTruoc_Click();  // 0: nothing
  EXPECT_EQ(view.pages.size(), pages);
  // Next moves on and writes the new number into the box, unlike typing, which leaves the box as
  // typed.
  editor.cmdSau_Click();
  EXPECT_EQ(editor.Bank().Current(), 2);
  EXPECT_EQ(editor.Display().txtCauSo, L"2");
}

TEST_F(EditorTest, PageHoldsTheQuestionAnswersAndKey) {
  // Close first, so New starts from the state after loading.
  editor.mnuClose_Click();
  view.files.push_back(folder / L"new.xml");
  view.answers = {mUniMsgBox::AnswerYes};
  editor.mnuNew_Click();
  // Exercises the page markup: [b] pairs become bold, [E] becomes a line break, and an entity
  // already present passes unchanged. A raw tag in answer B is escaped, and a bare image name is
  // resolved against the bank's folder.
  editor.AddQues(L"x[b]y[/b][E]z &lt;b&gt;", L"[image]p.gif[/image]", L"<raw>", L"c", L"d", L"C");
  const std::wstring page = view.pages.back();
  // The fixed header is exactly 86 characters, so the page must begin with it character for
  // character.
  EXPECT_EQ(page.substr(0, 86),
            L"<html><head><meta charset='UTF-8'></head><body><font face='Times New Roman' size=3><b>");
  EXPECT_NE(page.find(L"<b>Câu hỏi : </b><br>x<b>y</b><br />z &lt;b&gt;<p>A) "), std::wstring::npos) << page;
  EXPECT_NE(page.find(folder.Path() + L"p.gif"), std::wstring::npos) << "bare names in the bank's folder";
  EXPECT_NE(page.find(L"<p>B) &lt;raw&gt;<p>C) c<p>D) d<p>Đáp án : C</body></html>"), std::wstring::npos) << page;
  // Key C disables only the third key button (index 2).
  EXPECT_EQ(editor.Display().cmdDapAn, (std::array<bool, 4>{true, true, false, true}));
}

// Menu states after each command, from a freshly opened screen.
TEST_F(EditorTest, MenuStatesAcrossTheCommands) {
  WriteBank(folder / L"two.xml", 2);
  WriteBank(folder / L"empty.xml", 0);
  // The loaded state is MenuState{}, the state right after Form_Load. The other three are the
  // states expected after the steps below.
  const MenuState loaded{};
  const MenuState emptyRead{false, false, false, true, false, false};
  const MenuState openedEmpty{true, true, true, true, false, false};
  const MenuState withQuestions{true, true, true, true, true, true};
  EXPECT_EQ(editor.Display().menu, loaded);
  EXPECT_FALSE(editor.Display().questionView);

  // The steps run in order against one editor, each starting from the state the previous one left.
  // Reordering them changes every later expectation.
  const struct {
    const char* step;
    std::function<void()> run;
    MenuState menu;
    int count;
  } steps[] = {
      {"new", [&] {
         view.files.push_back(folder / L"made.xml");
         view.answers = {mUniMsgBox::AnswerYes};
         editor.mnuNew_Click();
       }, emptyRead, 0},
      {"add", [&] { Add(L"one"); }, withQuestions, 1},
      {"delete", [&] {
         view.answers = {mUniMsgBox::AnswerYes};
         editor.mnuDelete_Click();
       }, openedEmpty, 0},
      {"save", [&] { editor.mnuSave_Click(); }, openedEmpty, 0},
      {"close", [&] { editor.mnuClose_Click(); }, loaded, 0},
      {"open", [&] { Open(folder / L"two.xml"); }, withQuestions, 2},
      {"close again", [&] { editor.mnuClose_Click(); }, loaded, 0},
      {"open empty", [&] { Open(folder / L"empty.xml"); }, openedEmpty, 0},
      {"add", [&] { Add(L"first"); }, withQuestions, 1},
  };
  for (const auto& s : steps) {
    s.run();
    EXPECT_EQ(editor.Display().menu, s.menu) << s.step;
    EXPECT_EQ(editor.Bank().Count(), s.count) << s.step;
    // The question view is shown exactly when the bank holds at least one question.
    EXPECT_EQ(editor.Display().questionView, s.count > 0) << s.step;
  }
  // After the delete of the only question, a new one shows as question 1 alone.
  EXPECT_EQ(editor.Display().txtCauSo, L"1");
  // With a single question both Previous and Next are disabled.
  EXPECT_FALSE(editor.Display().cmdTruoc);
  EXPECT_FALSE(editor.Display().cmdSau);
}

TEST_F(EditorTest, ANewBankShowsItsFirstQuestionWhateverTheBoxHeld) {
  WriteBank(folder / L"first.xml", 3);
  // The second bank holds one question with empty answers and key D, unlike every record of the
  // first.
  ASSERT_TRUE(WriteBankFile(folder / L"second.xml", std::vector<QuestionRecord>{{L"other", L"", L"", L"", L"", L'D'}}));
  Open(folder / L"first.xml");
  // The box holds 1 from the first bank; the second bank must still start on its first question.
  ASSERT_EQ(editor.Display().txtCauSo, L"1");
  Open(folder / L"second.xml");
  EXPECT_EQ(editor.Bank().Count(), 1);
  EXPECT_NE(view.pages.back().find(L"other<p>A) "), std::wstring::npos);
  // Key D disables the fourth button only.
  EXPECT_EQ(editor.Display().cmdDapAn, (std::array<bool, 4>{true, true, true, false}));
  EXPECT_EQ(editor.Display().lblSoCau, L"of 1");
}

TEST_F(EditorTest, CloseThenAddCannotOverwriteTheClosedFile) {
  WriteBank(folder / L"kept.xml", 2);
  // Byte snapshot of the file, compared after the attempted saves.
  const std::string before = ReadAll(folder / L"kept.xml");
  Open(folder / L"kept.xml");
  editor.mnuClose_Click();
  EXPECT_FALSE(editor.Display().menu.mnuEditQ) << "Add is out of reach until New or Open";
  EXPECT_FALSE(editor.Display().menu.mnuSave);
  // Even a question that reached the bank some other way, saved by the
  // editor's command or by a question screen's, never lands in the closed file.
  Add(L"built after closing");
  // The question enters the bank even though the menu is disabled, because AddQues is called
  // directly.
  ASSERT_EQ(editor.Bank().Count(), 1);
  editor.mnuSave_Click();
  // LuuLai reports failure because the bank has no file after closing.
  EXPECT_FALSE(editor.LuuLai());
  EXPECT_EQ(ReadAll(folder / L"kept.xml"), before);
  // Modified stays true because no save took place.
  EXPECT_TRUE(editor.Bank().Modified()) << "nothing was saved";
}

// New onto the file the editor holds empties that file: the questions live
// on only in the editor, which now counts them as unsaved.
TEST_F(EditorTest, NewOntoTheOpenBanksOwnFileLeavesItsQuestionsUnsaved) {
  // Both spellings must be treated as the bank's own file, so the match between the chosen path
  // and the held path ignores letter case.
  for (const wchar_t* chosen : {L"held.xml", L"HELD.XML"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(chosen)));
    // The bank is rewritten and reopened each pass, so every pass starts with three saved
    // questions and Modified false.
    WriteBank(folder / L"held.xml", 3);
    Open(folder / L"held.xml");
    ASSERT_FALSE(editor.Bank().Modified());
    view.files.push_back(folder / chosen);
    view.answers = {mUniMsgBox::AnswerYes, mUniMsgBox::AnswerNo};  // overwrite, then keep the bank shown
    editor.mnuNew_Click();
    // A separate reader confirms on disk that New wrote an empty bank over the held file.
    BankFileReader emptied;
    emptied.Load(folder / L"held.xml");
    ASSERT_EQ(emptied.QuestionCount(), 0);
    EXPECT_EQ(editor.Bank().Count(), 3);
    EXPECT_TRUE(editor.Bank().Modified());
    // Leaving asks, and Yes writes the questions back.
    view.answers = {mUniMsgBox::AnswerYes};
    EXPECT_EQ(editor.Form_Unload(), CloseResult::Close);
    EXPECT_EQ(view.LastMessage(), L"Bạn có muốn lưu file này lại không ?");
    BankFileReader saved;
    saved.Load(folder / L"held.xml");
    EXPECT_EQ(saved.QuestionCount(), 3);
    // Reloads the screen so the next pass starts as a fresh test would.
    editor.Form_Load();
  }
  // New onto another file leaves the held bank as saved as it was.
  WriteBank(folder / L"held.xml", 3);
  Open(folder / L"held.xml");
  view.files.push_back(folder / L"other.xml");
  // A new file elsewhere must not mark the held bank as changed.
  view.answers = {mUniMsgBox::AnswerNo};
  editor.mnuNew_Click();
  EXPECT_FALSE(editor.Bank().Modified());
}

TEST_F(EditorTest, DeleteShowsTheLastQuestion) {
  WriteBank(folder / L"five.xml", 5);
  Open(folder / L"five.xml");
  editor.txtCauSo_Change(L"3");
  // No to the confirmation leaves both the bank and its Modified mark untouched.
  view.answers = {mUniMsgBox::AnswerNo};
  editor.mnuDelete_Click();
  EXPECT_EQ(editor.Bank().Count(), 5);
  EXPECT_FALSE(editor.Bank().Modified());
  view.answers = {mUniMsgBox::AnswerYes};
  // Deleting question 3 of 5 moves Q4 and Q5 down to 3 and 4 (Record is 1-based) and shows 4, the
  // last, rather than the slot that was freed.
  editor.mnuDelete_Click();
  EXPECT_EQ(view.messages.back().text, L"Bạn muốn xóa câu hỏi này ?");
  // The style given to the confirmation is recorded exactly.
  EXPECT_EQ(view.messages.back().style, 36);
  EXPECT_EQ(editor.Bank().Count(), 4);
  EXPECT_EQ(editor.Bank().Current(), 4);
  EXPECT_EQ(editor.Bank().Record(4).CauHoi, L"Q5");
  EXPECT_EQ(editor.Bank().Record(3).CauHoi, L"Q4");
  EXPECT_EQ(editor.Display().lblSoCau, L"of 4");
  EXPECT_TRUE(editor.Bank().Modified());
}

TEST_F(EditorTest, KeyButtonsMarkTheKeyAndAnyOtherKeyNeverFails) {
  // The first key is "x" and the second is empty. Neither is A to D, but both load without error.
  const std::string odd =
      "<Quorel><Question><CauHoi>q</CauHoi><CauA/><CauB/><CauC/><CauD/><DapAn>x</DapAn></Question>"
      "<Question><CauHoi>r</CauHoi><CauA/><CauB/><CauC/><CauD/><DapAn></DapAn></Question></Quorel>";
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"odd.xml", odd));
  Open(folder / L"odd.xml");
  ASSERT_EQ(editor.Bank().Count(), 2);
  // A key outside A to D disables no button, and the page prints the stored key as it is.
  EXPECT_EQ(editor.Display().cmdDapAn, (std::array<bool, 4>{true, true, true, true}));
  EXPECT_NE(view.pages.back().find(L"Đáp án : x</body>"), std::wstring::npos);
  editor.cmdSau_Click();
  EXPECT_EQ(editor.Display().cmdDapAn, (std::array<bool, 4>{true, true, true, true}));
  EXPECT_FALSE(editor.Bank().Modified());
  // Button index 2 sets key 'C' on the current record, the second, after Next.
  editor.cmdDapAn_Click(2);
  EXPECT_EQ(editor.Bank().Record(2).DapAn, L'C');
  EXPECT_TRUE(editor.Bank().Modified());
  EXPECT_EQ(editor.Display().cmdDapAn, (std::array<bool, 4>{true, true, false, true}));
  EXPECT_NE(view.pages.back().find(L"Đáp án : C</body>"), std::wstring::npos);
  // Leaving now asks to save.
  view.answers = {mUniMsgBox::AnswerCancel};
  // Cancel to the save question keeps the editor open.
  EXPECT_EQ(editor.Form_Unload(), CloseResult::Stay);
  EXPECT_EQ(view.messages.back().text, L"Bạn có muốn lưu file này lại không ?");
  EXPECT_EQ(view.messages.back().style, 35);
}

// Ways a save can fail here; each leaves the old file as it was.
TEST_F(EditorTest, FailedSaveReportsTheReasonAndKeepsBankAndFile) {
  WriteBank(folder / L"bank.xml", 2);
  const std::string before = ReadAll(folder / L"bank.xml");
  // A subfolder, so that the second way can remove the whole folder under an opened bank.
  CreateDirectoryW((folder / L"sub").c_str(), nullptr);
  WriteBank(folder / L"sub\\gone.xml", 1);
  const struct {
    const char* name;
    std::wstring path;
    bool folderGone;
  } ways[] = {
      {"file held open without sharing", folder / L"bank.xml", false},
      {"folder gone", folder / L"sub\\gone.xml", true},
  };
  for (const auto& way : ways) {
    // Reloads before each way so the previous way's failures and held bank don't carry over.
    editor.Form_Load();
    const std::wstring& path = way.path;
    Open(path);
    // Bytes of the file before any failing save, checked once the handle is closed.
    const std::string old = ReadAll(path);
    Add(L"new question");
    ASSERT_TRUE(editor.Bank().Modified());
    const int count = editor.Bank().Count();

    // Make the save fail.
    HANDLE held = INVALID_HANDLE_VALUE;
    if (way.folderGone) {
      ASSERT_TRUE(tq::RemoveFolderTree(folder / L"sub"));
    } else {
      // Opening with share mode 0 makes other opens of this file fail until the handle is closed,
      // so every write below fails.
      held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }
    // Each command ends up trying to save, and each must report the failure and leave bank, mark,
    // path and view as they were.
    const struct {
      const char* command;
      std::function<void()> run;
    } commands[] = {
        {"save", [&] { editor.mnuSave_Click(); }},
        {"close yes", [&] {
           view.answers = {mUniMsgBox::AnswerYes};
           // Yes to saving on exit must not let the editor close when the save fails.
           EXPECT_EQ(editor.Form_Unload(), CloseResult::Stay);
         }},
        {"main menu then yes", [&] {
           editor.mnuMainMenu_Click();
           view.answers = {mUniMsgBox::AnswerYes};
           EXPECT_EQ(editor.Form_Unload(), CloseResult::Stay);
           // The main-menu request is dropped once the save fails, so the next exit goes through
           // the usual question again.
           EXPECT_FALSE(editor.MainMenuFlag()) << "the next exit asks again";
         }},
        {"open another, saving first", [&] {
           view.answers = {mUniMsgBox::AnswerYes};
           Open(folder / L"bank.xml");
         }},
        {"luulai", [&] { EXPECT_FALSE(editor.LuuLai()); }},
    };
    for (const auto& c : commands) {
      view.messages.clear();
      c.run();
      // LuuLai is judged by its return value alone; only the other commands are checked for a
      // message.
      if (std::string(c.command) != "luulai") {
        ASSERT_FALSE(view.messages.empty()) << way.name << " / " << c.command;
        const std::wstring& shown = view.messages.back().text;
        // rfind with position 0 only matches at the start, so the message must begin with the
        // heading, the path and a line break.
        EXPECT_EQ(shown.rfind(L"Không lưu được file :\r\n" + path + L"\r\n", 0), 0u) << way.name << " / " << c.command;
        // Something must follow the path, which is where the system's reason appears.
        EXPECT_GT(shown.size(), (L"Không lưu được file :\r\n" + path + L"\r\n").size()) << "the system's reason";
      }
      EXPECT_EQ(editor.Bank().Count(), count) << way.name << " / " << c.command;
      EXPECT_TRUE(editor.Bank().Modified()) << way.name << " / " << c.command;
      EXPECT_EQ(editor.Bank().Path(), path);
      EXPECT_TRUE(editor.Display().questionView);
    }
    // The handle is closed before reading the file back; while it is open the read would fail too.
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    if (!way.folderGone) {
      EXPECT_EQ(ReadAll(path), old) << "the old file byte for byte";
      EXPECT_EQ(ReadAll(path), before);
    }
    // Listing shows what remains in the folder, joined by semicolons. Any file beyond the bank and
    // the subfolder, if still present, would mean a leftover temporary file.
    EXPECT_EQ(folder.Listing(), way.folderGone ? L"bank.xml;" : L"bank.xml;sub;") << "no temporary file left";
  }
}

TEST_F(EditorTest, SaveAsClearsTheMarkButKeepsThePath) {
  WriteBank(folder / L"a.xml", 1);
  Open(folder / L"a.xml");
  Add(L"second");
  view.files.push_back(folder / L"copy.xml");
  // Save As writes the copy and clears the mark, yet later saves still go to a.xml.
  editor.mnuSaveas_Click();
  EXPECT_EQ(view.LastMessage(), L"Đã lưu file thành công !");
  EXPECT_FALSE(editor.Bank().Modified());
  EXPECT_EQ(editor.Bank().Path(), folder / L"a.xml");
  BankFileReader copy;
  ASSERT_TRUE(copy.Load(folder / L"copy.xml"));
  EXPECT_EQ(copy.QuestionCount(), 2);
  // Onto an existing file: asked first, No writes nothing.
  Add(L"third");
  view.files.push_back(folder / L"copy.xml");
  // No to the overwrite question leaves the existing copy with its two questions.
  view.answers = {mUniMsgBox::AnswerNo};
  editor.mnuSaveas_Click();
  EXPECT_EQ(view.LastMessage(),
            L"File bạn chọn hiện đang tồn tại !\r\nBạn muốn lưu đè lên file đã bạn chọn ?\r\n");
  ASSERT_TRUE(copy.Load(folder / L"copy.xml"));
  EXPECT_EQ(copy.QuestionCount(), 2);
  // A plain Save now writes all three questions to the original path, not to the copy.
  editor.mnuSave_Click();
  EXPECT_EQ(view.LastMessage(), L"Đã cập nhật xong !");
  BankFileReader original;
  ASSERT_TRUE(original.Load(folder / L"a.xml"));
  EXPECT_EQ(original.QuestionCount(), 3);
  // Filter as last passed to a file dialog.
  EXPECT_EQ(view.filters.back(), L"Tessaro File (*.xml)|*.xml|");
}

TEST_F(EditorTest, AFileThatCannotBeReadIsNeitherShownNorSavedOver) {
  // The second question lacks its answers and key, so the whole file is refused, not just that
  // question.
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"short.xml",
                                  "<Quorel><Question><CauHoi>q</CauHoi><CauA/><CauB/><CauC/><CauD/><DapAn>A</DapAn>"
                                  "</Question><Question><CauHoi>r</CauHoi></Question></Quorel>"));
  Open(folder / L"short.xml");
  EXPECT_EQ(editor.Bank().Count(), 0);
  // A refused file leaves the menu as after loading, so no command can save over it.
  EXPECT_EQ(editor.Display().menu, MenuState{}) << "nothing to add to or save";
  EXPECT_EQ(view.LastMessage().rfind(L"Không đọc được file :", 0), 0u);
}

TEST_F(EditorTest, AddRefusedAtAThousand) {
  WriteBank(folder / L"full.xml", 1000);
  Open(folder / L"full.xml");
  // At 1000 questions Add shows the limit message and opens no screen.
  editor.mnuAdd_Click();
  EXPECT_EQ(view.addsOpened, 0);
  EXPECT_EQ(view.LastMessage(), L"Số lượng câu hỏi chỉ 1000 câu ! Xin lỗi bạn không thể tạo thêm !");
  view.answers = {mUniMsgBox::AnswerYes};
  // One deletion brings the count under the limit, and Add then opens.
  editor.mnuDelete_Click();
  editor.mnuAdd_Click();
  EXPECT_EQ(view.addsOpened, 1);
}

TEST_F(EditorTest, EditHandsTheRecordAndFolderAndShowsTheChange) {
  WriteBank(folder / L"e.xml", 3);
  Open(folder / L"e.xml");
  editor.txtCauSo_Change(L"2");
  // The field number and the bank's folder are passed to the question screen unchanged.
  editor.mnuEditQues_Click(3);
  ASSERT_EQ(view.edited.size(), 1u);
  EXPECT_EQ(view.edited[0].question, L"Q2");
  EXPECT_EQ(view.edited[0].field, 3);
  EXPECT_EQ(view.edited[0].folder, folder.Path());
  // Field 3 writes answer C of the current question, and the page is redrawn with it.
  editor.EditQues(L"new C", 3);
  EXPECT_EQ(editor.Bank().Record(2).CauC, L"new C");
  EXPECT_NE(view.pages.back().find(L"<p>C) new C<p>"), std::wstring::npos);
  // The box keeps the current number after the edit.
  EXPECT_EQ(editor.Display().txtCauSo, L"2");
}

TEST_F(EditorTest, LeavingTowardsTheMainMenuAndCancelling) {
  Open(folder / L"none.xml");  // no such file: nothing happens
  EXPECT_TRUE(view.messages.empty());
  view.files.push_back(folder / L"m.xml");
  view.answers = {mUniMsgBox::AnswerYes};
  editor.mnuNew_Click();
  Add(L"q");
  // The main-menu command asks the view to close once. The flag it sets is then read by
  // Form_Unload.
  editor.mnuMainMenu_Click();
  EXPECT_EQ(view.closes, 1);
  view.answers = {mUniMsgBox::AnswerCancel};
  // Cancel keeps the editor open and clears the main-menu flag.
  EXPECT_EQ(editor.Form_Unload(), CloseResult::Stay);
  EXPECT_FALSE(editor.MainMenuFlag());
  view.answers = {mUniMsgBox::AnswerNo};
  // With the flag cleared, No gives a plain Close, not a return to the main menu.
  EXPECT_EQ(editor.Form_Unload(), CloseResult::Close) << "the close box after a cancel ends the program";
  // Closing without saving leaves the editor with an empty bank.
  EXPECT_EQ(editor.Bank().Count(), 0);
  editor.Form_Load();
  // With the flag set and nothing to save, exit goes back to the main menu.
  editor.SetMainMenuFlag();
  EXPECT_EQ(editor.Form_Unload(), CloseResult::CloseToMainMenu);
}

// Question screens: text conversions both ways.
TEST(QuestionText, EntryConversionAndBack) {
  // CR LF pairs become [E], while a lone CR or LF stays as it is. < and > are escaped but & is
  // not, so an entity already present stays as typed. Bracket tags and accented letters pass
  // through.
  const struct {
    const wchar_t* typed;
    const wchar_t* stored;
  } cases[] = {
      {L"x\r\ny<z> & w", L"x[E]y&lt;z&gt; & w"},
      {L"a\rb\nc", L"a\rb\nc"},
      {L"&lt;", L"&lt;"},
      {L"<<>>", L"&lt;&lt;&gt;&gt;"},
      {L"\r\n\r\n", L"[E][E]"},
      {L"", L""},
      {L"[b]đậm[/b]", L"[b]đậm[/b]"},
  };
  for (const auto& c : cases) EXPECT_EQ(frmAdd::EntryConversion(c.typed), c.stored) << c.typed;
  // Only an exact upper-case [E] turns back into CR LF, and entities are not unescaped. In
  // "[E[E]]" only the inner complete [E] is replaced, giving "[E\r\n]".
  const struct {
    const wchar_t* stored;
    const wchar_t* shown;
  } back[] = {
      {L"x[E]y", L"x\r\ny"},
      {L"a&lt;b", L"a&lt;b"},
      {L"[E][E]", L"\r\n\r\n"},
      {L"[e]", L"[e]"},
      {L"[b]x[/b]", L"[b]x[/b]"},
      {L"[E[E]]", L"[E\r\n]"},
  };
  for (const auto& b : back) {
    EXPECT_EQ(frmEdit::BoxText(b.stored), b.shown) << b.stored;
  }
  // Shown and stored again without a change: the same text.
  EXPECT_EQ(frmAdd::EntryConversion(frmEdit::BoxText(L"x[E]y")), L"x[E]y");
  EXPECT_EQ(frmAdd::EntryConversion(frmEdit::BoxText(L"a&lt;b")), L"a&lt;b");
  // New text typed after a kept entity is escaped, while the kept &lt; is not escaped a second
  // time.
  EXPECT_EQ(frmAdd::EntryConversion(frmEdit::BoxText(L"a&lt;b") + L"c>d"), L"a&lt;bc&gt;d");
}

TEST(QuestionText, FormatAndInsertionCommands) {
  // From the cases: commands 0 to 4 wrap the selection in [b], [i], [u], [t] or [d] tags, and
  // command 5 strips formatting tags. The caret lands at the selection's start.
  const struct {
    const wchar_t* text;
    int start, length, command;
    const wchar_t* result;
    int caret;
  } cases[] = {
      {L"abcdef", 2, 2, 0, L"ab[b]cd[/b]ef", 2},
      {L"abcdef", 2, 2, 4, L"ab[d]cd[/d]ef", 2},
      {L"abcdef", 3, 0, 0, L"abc[b][/b]def", 3},
      {L"abcdef", 0, 6, 1, L"[i]abcdef[/i]", 0},
      {L"abcdef", 6, 0, 2, L"abcdef[u][/u]", 6},
      {L"abcdef", 1, 1, 3, L"a[t]b[/t]cdef", 1},
      {L"x[b]y[/b]z", 0, 10, 5, L"xyz", 0},
      {L"x[b]y[/b]z", 4, 1, 5, L"x[b]y[/b]z", 4},
      {L"x[b]y[/b]z", 3, 0, 5, L"x[b]y[/b]z", 3},
      {L"[i][E][image]a.jpg[/image][media]s.mp3[/media][/i]", 0, 50, 5,
       L"[E][image]a.jpg[/image][media]s.mp3[/media]", 0},
      {L"[b][i][u][t][d]x[/d][/t][/u][/i][/b]", 0, 36, 5, L"x", 0},
      {L"abc", 10, 5, 0, L"abc[b][/b]", 3},  // a stale selection is cut to fit
  };
  for (const auto& c : cases) {
    const frmAdd::BoxEdit edit = frmAdd::FormatCommand(c.text, c.start, c.length, c.command);
    EXPECT_EQ(edit.text, c.result) << c.text << " " << c.command;
    EXPECT_EQ(edit.caret, c.caret) << c.text << " " << c.command;
  }
  // The selection is replaced by the path wrapped in [image] tags, since the media flag is false,
  // and the caret goes to its start.
  const frmAdd::BoxEdit picture = frmAdd::InsertFile(L"abcdef", 2, 2, false, L"C:\\p\\a.jpg");
  EXPECT_EQ(picture.text, L"ab[image]C:\\p\\a.jpg[/image]ef");
  EXPECT_EQ(picture.caret, 2);
  // With the media flag set, [media] tags are used instead.
  EXPECT_EQ(frmAdd::InsertFile(L"ab", 2, 0, true, L"D:\\s.mp3").text, L"ab[media]D:\\s.mp3[/media]");
}

TEST(QuestionText, PreviewPageAndBlankBoxes) {
  // Preview takes the five texts in order (question, then A to D), the key and a folder. [E]
  // becomes a line break, raw tags are escaped and existing entities are kept.
  const std::wstring page =
      frmAdd::PreviewPage({L"x[E]y&lt;z&gt;", L"a", L"<b>raw</b>", L"c", L"[image]p.gif[/image]"}, L"", L"C:\\f\\");
  const std::wstring start =
      L"<html><head><meta charset='UTF-8'></head><body><font face='Times New Roman' size=3>"
      L"<b>Câu hỏi : </b><br>x<br />y&lt;z&gt;<p>Câu A :a<p>Câu B :&lt;b&gt;raw&lt;/b&gt;<p>Câu C :c<p>Câu D :";
  EXPECT_EQ(page.substr(0, start.size()), start);
  // A bare picture name is joined to the folder given to PreviewPage.
  EXPECT_NE(page.find(L"C:\\f\\p.gif"), std::wstring::npos) << "bare names from the folder given";
  EXPECT_NE(page.find(L"<img"), std::wstring::npos);
  // The key closes the page in bold. An empty key still writes the label.
  EXPECT_NE(frmAdd::PreviewPage({}, L"C", L"").find(L"<p><b>Đáp án : C</b></font></body></html>"), std::wstring::npos);
  EXPECT_NE(frmAdd::PreviewPage({}, L"", L"").find(L"<p><b>Đáp án : </b>"), std::wstring::npos);
  // FirstBlank returns the 0-based index of the first blank text, or -1 when none is blank. Spaces
  // alone count as blank, while a text with a real character followed by CR LF does not.
  EXPECT_EQ(frmAdd::FirstBlank({L"q", L"a", L"b", L"c", L"d"}), -1);
  EXPECT_EQ(frmAdd::FirstBlank({L"   ", L"", L"b", L"c", L"d"}), 0);
  EXPECT_EQ(frmAdd::FirstBlank({L"q", L"a", L"b", L"", L"d"}), 3);
  EXPECT_EQ(frmAdd::FirstBlank({L"q\r\n", L"a", L"b", L"c", L"d"}), -1);
}

}  // namespace
