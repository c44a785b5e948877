/*
 * Exercises the runtime class layer: class metadata and the class registry, checked casts, owner
 * trees that free their components, component name rules, free notifications, loading state,
 * published properties reached by name, event handlers bound by name, and the integer and
 * system-error helpers. The test classes TPen, TWidget and TTestForm publish their members through
 * KX_PUBLISH blocks. The tests then reach those members only through generic framework calls such
 * as StaticClass, SetPropValue, GetPropValue and FindHandler. TWidget's constructor and destructor
 * update the globals liveCount and buddiesAtDeath, so any test that reads them resets them first.
 */
#include "framework/core/Classes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace kx {
namespace {

// TShade has three values, so its valid range is 0..2; the out-of-range message in
// BadWritesNameTheProperty depends on that.
enum TShade { shLight, shMedium, shDark };
KX_ENUM_NAMES(TShade, "shLight", "shMedium", "shDark")
using TShades = TSet<TShade>;

// Incremented by every TWidget constructor and decremented by every destructor; ownership tests
// set it to zero before they count.
int liveCount = 0;
// Every destroyed TWidget appends to this, whichever test freed it, so the test that checks it
// clears it first.
std::vector<const void*> buddiesAtDeath;  // what each widget still held when freed

// A TPersistent that is not a TComponent: it serves as TWidget's sub-object property and as the
// wrong class in the cast and Assign tests.
class TPen : public TPersistent {
  KX_CLASS(TPen, TPersistent)
 public:
  int Width() const { return width_; }
  void SetWidth(int w) { width_ = w; }
  TShades Shades() const { return shades_; }
  void SetShades(TShades s) { shades_ = s; }
  // Copies both fields only from another TPen; any other source goes to TPersistent::Assign, which
  // the Assign test shows raises EConvertError naming both classes.
  void Assign(TPersistent* source) override {
    if (auto* pen = dynamic_cast<TPen*>(source)) {
      width_ = pen->width_;
      shades_ = pen->shades_;
    } else {
      TPersistent::Assign(source);
    }
  }

 private:
  int width_ = 1;
  TShades shades_;
};

KX_PUBLISH(TPen) {
  p.Property("Width", &TPen::Width, &TPen::SetWidth);
  p.Property("Shades", &TPen::Shades, &TPen::SetShades);
}

// Carries one published property of each kind the tests write by name, an owned TPen, a buddy link
// kept valid by free notifications, and four events of three signatures.
class TWidget : public TComponent {
  KX_CLASS(TWidget, TComponent)
 public:
  explicit TWidget(TComponent* owner) : TComponent(owner) { ++liveCount; }
  // Records buddy_ at death so the sibling test can check that notifications cleared it before
  // destruction; the pen is owned by the widget and freed here.
  ~TWidget() override {
    --liveCount;
    buddiesAtDeath.push_back(buddy_);
    delete pen_;
  }

  int8_t Small() const { return small_; }
  void SetSmall(int8_t v) { small_ = v; }
  double Ratio() const { return ratio_; }
  void SetRatio(double v) { ratio_ = v; }
  float Scale() const { return scale_; }
  void SetScale(float v) { scale_ = v; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  TShade Shade() const { return shade_; }
  void SetShade(TShade v) { shade_ = v; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }
  int32_t Color() const { return color_; }
  void SetColor(int32_t v) { color_ = v; }
  TPen* Pen() const { return pen_; }
  TWidget* Buddy() const { return buddy_; }
  // Unregisters from the old buddy before registering with the new one, so only the current buddy
  // notifies this widget when it is freed; passing nullptr just drops the old link.
  void SetBuddy(TWidget* b) {
    if (buddy_) buddy_->RemoveFreeNotification(this);
    buddy_ = b;
    if (buddy_) buddy_->FreeNotification(this);
  }
  TNotifyEvent OnClick;
  TNotifyEvent OnChange;
  TEvent<TObject*, int> OnTab;
  TEvent<TObject*, char&> OnKeyPress;
  // Counted by the Loaded override so the State test can check that it ran exactly once.
  int loadedCalls = 0;

 protected:
  // The base handling runs first; then buddy_ is cleared when the buddy itself is being removed,
  // which is what the FreeNotification tests observe.
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove && c == buddy_) buddy_ = nullptr;
  }
  void Loaded() override {
    TComponent::Loaded();
    ++loadedCalls;
  }

 private:
  int8_t small_ = 0;
  double ratio_ = 0;
  float scale_ = 0;
  bool visible_ = true;
  TShade shade_ = shLight;
  std::string caption_;
  int32_t color_ = 0;
  // Created with each widget and deleted in its destructor; the Pen property has no setter, so it
  // changes only through sub-paths such as Pen.Width.
  TPen* pen_ = new TPen;
  TWidget* buddy_ = nullptr;
};

// SetPropValue, GetPropValue and FindProperty match these published names; Color is published
// through p.Color, and Pen gets a nullptr setter, which makes the property read-only.
KX_PUBLISH(TWidget) {
  p.Property("Small", &TWidget::Small, &TWidget::SetSmall);
  p.Property("Ratio", &TWidget::Ratio, &TWidget::SetRatio);
  p.Property("Scale", &TWidget::Scale, &TWidget::SetScale);
  p.Property("Visible", &TWidget::Visible, &TWidget::SetVisible);
  p.Property("Shade", &TWidget::Shade, &TWidget::SetShade);
  p.Property("Caption", &TWidget::Caption, &TWidget::SetCaption);
  p.Color("Color", &TWidget::Color, &TWidget::SetColor);
  p.Property("Pen", &TWidget::Pen, nullptr);
  p.Property("Buddy", &TWidget::Buddy, &TWidget::SetBuddy);
  p.Field("OnClick", &TWidget::OnClick);
  p.Field("OnChange", &TWidget::OnChange);
  p.Field("OnTab", &TWidget::OnTab);
  p.Field("OnKeyPress", &TWidget::OnKeyPress);
}

// Provides three handlers with different signatures, so that binding can be checked against the
// signature of each event.
class TTestForm : public TComponent {
  KX_CLASS(TTestForm, TComponent)
 public:
  using TComponent::TComponent;
  void ButtonClick(TObject* sender) { clicks.push_back(sender); }
  void TabActive(TObject*, int index) { tabs.push_back(index); }
  // Shifts a lowercase letter to uppercase by offset, writing through the reference: 'q' becomes
  // 'Q'.
  void KeyPress(TObject*, char& key) { key = char(key - 'a' + 'A'); }
  std::vector<TObject*> clicks;
  std::vector<int> tabs;
};

KX_PUBLISH(TTestForm) {
  p.Handler("ButtonClick", &TTestForm::ButtonClick);
  p.Handler("TabActive", &TTestForm::TabActive);
  p.Handler("KeyPress", &TTestForm::KeyPress);
}

// Create goes through the class info's factory. The TWidget gets the given owner, which then frees
// it, while the unowned TPen is held in a unique_ptr. Creating a plain TObject this way throws
// EInvalidOperation.
TEST(ClassInfo, NamesParentsAndFactories) {
  EXPECT_EQ(TWidget::StaticClass().Name, "TWidget");
  EXPECT_EQ(TWidget::StaticClass().Parent, &TComponent::StaticClass());
  EXPECT_TRUE(TWidget::StaticClass().InheritsFrom(TPersistent::StaticClass()));
  EXPECT_FALSE(TPen::StaticClass().InheritsFrom(TComponent::StaticClass()));
  TComponent owner(nullptr);
  TObject* made = TWidget::StaticClass().Create(&owner);
  EXPECT_EQ(made->ClassName(), "TWidget");
  // As<TWidget> checks the class before the static_cast to TComponent is used to read the owner.
  EXPECT_EQ(static_cast<TComponent*>(As<TWidget>(made))->Owner(), &owner);
  std::unique_ptr<TObject> pen(TPen::StaticClass().Create(nullptr));
  EXPECT_EQ(pen->ClassName(), "TPen");
  EXPECT_THROW(TObject::StaticClass().Create(nullptr), EInvalidOperation);
}

// Registering a class also makes its ancestors findable. Lookup is case-sensitive, so GetClass
// returns null for "twidget", while FindClass throws EClassNotFound with the name in its message.
TEST(ClassInfo, RegistryFindsExactNamesOnly) {
  RegisterClasses({&TWidget::StaticClass(), &TPen::StaticClass()});
  EXPECT_EQ(&FindClass("TWidget"), &TWidget::StaticClass());
  EXPECT_EQ(&FindClass("TComponent"), &TComponent::StaticClass());  // ancestors come along
  EXPECT_EQ(GetClass("twidget"), nullptr);
  try {
    FindClass("TMissing");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TMissing not found");
  }
}

// w is owned by owner and freed with it at the end of the scope. As returns null for null input
// and throws EInvalidCast for an unrelated class; Is only answers true or false.
TEST(Casts, CheckedCastRaisesForOtherClasses) {
  TComponent owner(nullptr);
  TObject* w = new TWidget(&owner);
  EXPECT_NE(As<TComponent>(w), nullptr);
  EXPECT_EQ(As<TWidget>(nullptr), nullptr);
  EXPECT_THROW(As<TPen>(w), EInvalidCast);
  EXPECT_TRUE(Is<TWidget>(w));
  EXPECT_FALSE(Is<TPen>(w));
}

// Builds a root with two children, the first of which owns two more. Deleting only the root must
// bring liveCount from 4 back to 0. ComponentCount counts direct children only, which is 2 here.
TEST(Ownership, OwnerFreesOwnedTree) {
  liveCount = 0;
  {
    auto* root = new TComponent(nullptr);
    auto* a = new TWidget(root);
    new TWidget(a);
    new TWidget(a);
    new TWidget(root);
    EXPECT_EQ(liveCount, 4);
    EXPECT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(a->ComponentIndex(), 0);
    delete root;
  }
  EXPECT_EQ(liveCount, 0);
}

// Deleting a child removes it from its owner's list and shifts the later entries. b moves to index
// 0, and index 1 raises EListError.
TEST(Ownership, FreedChildLeavesOwnerList) {
  TComponent root(nullptr);
  auto* a = new TWidget(&root);
  auto* b = new TWidget(&root);
  delete a;
  ASSERT_EQ(root.ComponentCount(), 1);
  EXPECT_EQ(root.Components(0), b);
  EXPECT_THROW(root.Components(1), EListError);
}

// Within one owner, names compare without case: "BTNOK" clashes with "BtnOk". A leading digit and
// an embedded space are refused, while a leading underscore with a digit later is accepted.
// FindComponent("") finds nothing even though b is still unnamed.
TEST(Names, FindComponentIgnoresCaseAndNamesStayUnique) {
  TComponent root(nullptr);
  auto* a = new TWidget(&root);
  a->SetName("BtnOk");
  auto* b = new TWidget(&root);
  EXPECT_EQ(root.FindComponent("btnok"), a);
  EXPECT_EQ(root.FindComponent(""), nullptr);
  EXPECT_THROW(b->SetName("BTNOK"), EComponentError);
  EXPECT_THROW(b->SetName("1abc"), EComponentError);
  EXPECT_THROW(b->SetName("a b"), EComponentError);
  b->SetName("_Cancel2");
  EXPECT_EQ(root.FindComponent("_cancel2"), b);
  a->SetName("btnOK");  // renaming to itself with another case is fine
  EXPECT_EQ(a->Name(), "btnOK");
}

// Covers a buddy with a different owner and a buddy with the same owner; in both cases, deleting
// the buddy nulls the holder's pointer.
TEST(FreeNotification, HeldReferencesAreCleared) {
  TComponent root(nullptr);
  TComponent other(nullptr);
  auto* holder = new TWidget(&root);
  auto* sameOwner = new TWidget(&root);
  auto* foreign = new TWidget(&other);
  holder->SetBuddy(foreign);
  delete foreign;
  EXPECT_EQ(holder->Buddy(), nullptr);
  holder->SetBuddy(sameOwner);
  delete sameOwner;
  EXPECT_EQ(holder->Buddy(), nullptr);
  // The holder dying first must not leave the held one pointing at it.
  auto* held = new TWidget(&other);
  holder->SetBuddy(held);
  delete holder;
  // held is deleted after holder is already gone, which checks that holder's registration left
  // nothing behind.
  delete held;
}

// The owner frees its components from the last owned to the first: c goes first and clears b's
// buddy, then b goes and clears a's, and a never had a buddy pointing at a freed widget, so three
// nullptrs are recorded.
TEST(FreeNotification, SiblingsDestroyedByOwnerAreClearedToo) {
  auto* root = new TComponent(nullptr);
  auto* a = new TWidget(root);
  auto* b = new TWidget(root);
  auto* c = new TWidget(root);
  b->SetBuddy(c);  // c goes first (last owned), b must forget it
  a->SetBuddy(b);
  // Cleared after the setup, so only the three deaths caused by delete root are recorded.
  buddiesAtDeath.clear();
  delete root;
  EXPECT_EQ(buddiesAtDeath, (std::vector<const void*>{nullptr, nullptr, nullptr}));
}

// BeginLoading sets both csLoading and csReading, and EndReading followed by Loaded clears the
// state entirely. Calling Destroying on the owner makes its owned widget report IsDestroying.
TEST(State, LoadingAndDestroying) {
  TComponent root(nullptr);
  auto* w = new TWidget(&root);
  w->BeginLoading();
  EXPECT_TRUE(w->ComponentState().Contains(csLoading));
  EXPECT_TRUE(w->ComponentState().Contains(csReading));
  w->EndReading();
  // TWidget's Loaded override is protected, so the call goes through a TComponent pointer.
  static_cast<TComponent*>(w)->Loaded();
  EXPECT_TRUE(w->ComponentState().Empty());
  EXPECT_EQ(w->loadedCalls, 1);
  root.Destroying();
  EXPECT_TRUE(w->IsDestroying());
}

// Only a call whose sender is the loading component stays silent. Calls with the root, the pen or
// null as sender are still heard, and so is a TEvent<int>, which has no sender; that gives "other"
// three times and then "plain 2".
TEST(State, EventsOfALoadingComponentCallNoHandler) {
  TComponent root(nullptr);
  auto* w = new TWidget(&root);
  std::vector<std::string> heard;
  w->OnChange = TNotifyEvent([&](TObject* s) { heard.push_back(s == w ? "widget" : "other"); });
  w->OnTab = TEvent<TObject*, int>([&](TObject*, int i) { heard.push_back("tab " + std::to_string(i)); });
  TEvent<int> plain([&](int i) { heard.push_back("plain " + std::to_string(i)); });
  TPen pen;

  w->BeginLoading();
  w->OnChange(w);
  w->OnTab(w, 1);
  // Senders that are not loading, and events without a sender, are heard.
  w->OnChange(&root);
  w->OnChange(&pen);
  w->OnChange(nullptr);
  plain(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"other", "other", "other", "plain 2"}));

  heard.clear();
  w->EndReading();
  static_cast<TComponent*>(w)->Loaded();
  w->OnChange(w);
  w->OnTab(w, 3);
  EXPECT_EQ(heard, (std::vector<std::string>{"widget", "tab 3"}));

  // A load that failed leaves the events working too.
  heard.clear();
  // AbortLoading ends the loading state without calling Loaded, and the handlers are heard again
  // afterwards.
  w->BeginLoading();
  w->AbortLoading();
  w->OnChange(w);
  EXPECT_EQ(heard, (std::vector<std::string>{"widget"}));
}

// Property names match without case ("ratio", "PEN.WIDTH"), and dotted paths reach into the pen
// sub-object. int64_t and long double values are converted to each property's own type, and a set
// is passed as its Bits(). FindProperty reports the kind derived from each getter's type, and Name
// is inherited from TComponent.
TEST(Properties, EveryKindByName) {
  TComponent root(nullptr);
  TWidget w(&root);
  SetPropValue(w, "Small", int64_t(-128));
  SetPropValue(w, "ratio", 0.25L);
  SetPropValue(w, "Scale", int64_t(3));
  SetPropValue(w, "Visible", int64_t(0));
  SetPropValue(w, "Shade", int64_t(shDark));
  SetPropValue(w, "Caption", std::string("Xin chao"));
  SetPropValue(w, "Color", int64_t(0x00FF00));
  SetPropValue(w, "Pen.Width", int64_t(3));
  SetPropValue(w, "Pen.Shades", int64_t(TShades{shLight, shDark}.Bits()));
  EXPECT_EQ(w.Small(), -128);
  EXPECT_EQ(w.Ratio(), 0.25);
  EXPECT_EQ(w.Scale(), 3.0f);
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(w.Shade(), shDark);
  EXPECT_EQ(w.Caption(), "Xin chao");
  EXPECT_EQ(w.Color(), 0x00FF00);
  EXPECT_EQ(w.Pen()->Width(), 3);
  EXPECT_EQ(w.Pen()->Shades(), (TShades{shLight, shDark}));
  EXPECT_EQ(std::get<int64_t>(GetPropValue(w, "PEN.WIDTH")), 3);
  EXPECT_EQ(TWidget::StaticClass().FindProperty("Shade")->Kind, TPropKind::Enum);
  EXPECT_EQ(TWidget::StaticClass().FindProperty("Pen")->Kind, TPropKind::Class);
  EXPECT_EQ(TWidget::StaticClass().FindProperty("Buddy")->Kind, TPropKind::Component);
  EXPECT_EQ(TWidget::StaticClass().FindProperty("Scale")->Kind, TPropKind::Single);
  EXPECT_EQ(TWidget::StaticClass().FindProperty("Name")->Kind, TPropKind::String);
}

TEST(Properties, BadWritesNameTheProperty) {
  TComponent root(nullptr);
  TWidget w(&root);
  TPen pen;
  // Each case pairs a path and value with the exact EPropertyError message. Ranges follow the
  // property type (int8_t gives -128..127, TShade gives 0..2). The read-only Pen refuses writes, a
  // TPen is refused as a Buddy, and long doubles beyond float or double range are refused.
  const struct {
    const char* path;
    TValue value;
    const char* message;
  } cases[] = {
      {"Small", int64_t(128), "Property Small: value 128 out of range -128..127"},
      {"Shade", int64_t(3), "Property Shade: value 3 out of range 0..2"},
      {"Missing", int64_t(1), "Property Missing does not exist"},
      {"Pen.Missing", int64_t(1), "Property Pen.Missing does not exist"},
      {"Pen", static_cast<TObject*>(&pen), "Property Pen is read-only"},
      {"Caption", int64_t(1), "Invalid property value for Caption"},
      {"Buddy", static_cast<TObject*>(&pen), "Invalid property value for Buddy"},
      {"Caption.Length", int64_t(1), "Property Caption has no sub-properties"},
      {"Scale", 1e39L, "Property Scale: value 1e+39 out of range for a single"},
      {"Ratio", -1e309L, "Property Ratio: value -1e+309 out of range for a double"},
  };
  // Any case that is accepted without throwing is reported by its path.
  for (const auto& c : cases) {
    try {
      SetPropValue(w, c.path, c.value);
      ADD_FAILURE() << c.path;
    } catch (const EPropertyError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// A handler is found by case-insensitive name, bound to the form, and stored as a TMethodValue
// carrying its name. Binding checks the event's signature, so ButtonClick fits both OnClick and
// OnChange but not OnTab. An empty TMethodValue clears the event.
TEST(Events, HandlersBindByNameAndSignature) {
  TTestForm form(nullptr);
  auto* a = new TWidget(&form);
  auto* b = new TWidget(&form);
  const THandlerInfo* click = form.ClassType().FindHandler("buttonclick");
  ASSERT_NE(click, nullptr);
  TMethodValue m{click->Name, click->Bind(form)};
  SetPropValue(*a, "OnClick", m);
  SetPropValue(*b, "OnChange", m);  // one handler, two events of one signature
  a->OnClick(a);
  b->OnChange(b);
  EXPECT_EQ(form.clicks, (std::vector<TObject*>{a, b}));
  EXPECT_EQ(a->OnClick.HandlerName(), "ButtonClick");
  EXPECT_EQ(std::get<TMethodValue>(GetPropValue(*a, "OnClick")).Name, "ButtonClick");
  EXPECT_THROW(SetPropValue(*a, "OnTab", m), EPropertyError);  // wrong signature
  const THandlerInfo* tab = form.ClassType().FindHandler("TabActive");
  SetPropValue(*a, "OnTab", TMethodValue{tab->Name, tab->Bind(form)});
  a->OnTab(a, 2);
  EXPECT_EQ(form.tabs, std::vector<int>{2});
  SetPropValue(*a, "OnClick", TMethodValue{});
  EXPECT_FALSE(a->OnClick);
  // Handlers may change what the event passes by reference.
  const THandlerInfo* key = form.ClassType().FindHandler("KeyPress");
  SetPropValue(*a, "OnKeyPress", TMethodValue{key->Name, key->Bind(form)});
  char c = 'q';
  a->OnKeyPress(a, c);
  EXPECT_EQ(c, 'Q');
  // Bound by code: a lambda or a method.
  int calls = 0;
  a->OnClick = [&](TObject*) { ++calls; };
  a->OnClick(a);
  EXPECT_EQ(calls, 1);
  a->OnClick = MakeEvent(&form, &TTestForm::ButtonClick);
  a->OnClick(b);
  EXPECT_EQ(form.clicks.back(), b);
}

// A nested persistent without a name of its own is named by prefixing its owner's name path;
// without an owner, only its class name is left. TOwned declares no KX_CLASS, so its class name is
// TPersistent.
TEST(NamePath, NestedObjectsAreNamedAfterTheirOwner) {
  class TOwned : public TPersistent {
   public:
    explicit TOwned(TPersistent* owner) : owner_(owner) {}
    TPersistent* GetOwner() const override { return owner_; }

   private:
    TPersistent* owner_;
  };
  TComponent form(nullptr);
  auto* w = new TWidget(&form);
  w->SetName("Button1");
  TOwned nested(w);
  EXPECT_EQ(nested.GetNamePath(), "Button1.TPersistent");
  TOwned orphan(nullptr);
  EXPECT_EQ(orphan.GetNamePath(), "TPersistent");
}

// TryStrToInt accepts an optional sign, decimal digits, or a '$' hex prefix, within 32-bit range.
// Eight hex digits are taken as a bit pattern, so $FFFFFFFF gives -1, while decimal 2147483648
// fails. An empty string, trailing letters, a bare '$' and a decimal point all fail.
TEST(SysUtils, IntegersFromTextAndSystemErrors) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"42", true, 42},
               {"-7", true, -7},
               {"+3", true, 3},
               {"$FF", true, 255},
               {"$FFFFFFFF", true, -1},
               {"2147483647", true, INT32_MAX},
               {"-2147483648", true, INT32_MIN},
               {"2147483648", false, 0},
               {"", false, 0},
               {"12a", false, 0},
               {"$", false, 0},
               {"1.5", false, 0}};
  for (const auto& c : cases) {
    int v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    // v is checked only on success, since a failed parse makes no promise about its value.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(StrToIntDef("x", 9), 9);
  try {
    StrToInt("x1");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'x1' is not a valid integer value");
  }
  try {
    RaiseOSError(2);
    FAIL();
  } catch (const EOSError& e) {
    EXPECT_EQ(e.ErrorCode(), 2u);
    // rfind starting at position 0 tests for a prefix; the system's own wording for code 2 follows
    // it.
    EXPECT_EQ(e.Message().rfind("System Error.  Code: 2.", 0), 0u) << e.Message();
  }
  try {
    // The message gets the unit name and line appended in parentheses.
    Assert(false, "Handle=0 for TCube", "GLStage", 2186);
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), "Handle=0 for TCube (GLStage, line 2186)");
  }
  EXPECT_THROW(OutOfMemoryError(), EOutOfMemory);
}

// The system's texts keep none of their inserts ("Bad EXE format for %1."):
// each is filled with the file given, or taken out when none is given, as
// for the message of an EOSError.
TEST(SysUtils, SystemErrorsKeepNoInsert) {
  // Reports true for an insert marker: '%' followed by a digit from 1 to 9.
  auto hasInsert = [](const std::string& text) {
    for (size_t k = 0; k + 1 < text.size(); ++k)
      if (text[k] == '%' && text[k + 1] >= '1' && text[k + 1] <= '9') return true;
    return false;
  };
  // Counts non-overlapping matches by resuming the search just past each one.
  auto occurrences = [](const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
  };
  const std::string file = "do thi 1.kxf";
  size_t withInserts = 0;
  // Walks the system error codes from 1 to 15999 and keeps those whose raw text, fetched with
  // inserts ignored, still holds a marker. Each kept code must show the file name when one is
  // given, and must leave no marker either way.
  for (unsigned long error = 1; error < 16000; ++error) {
    char* raw = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<char*>(&raw), 0, nullptr);
    // When no message exists for a code, raw stays null and length is 0, so the text is empty and
    // the code is skipped.
    const std::string text(raw ? raw : "", length);
    if (raw) LocalFree(raw);
    if (!hasInsert(text)) continue;
    ++withInserts;
    SCOPED_TRACE(error);
    const std::string named = SysErrorMessage(error, file), bare = SysErrorMessage(error);
    EXPECT_FALSE(hasInsert(named)) << named;
    EXPECT_GE(occurrences(named, file), 1u) << named;
    EXPECT_FALSE(hasInsert(bare)) << bare;
  }
  // Ensures the scan met enough messages with inserts for the loop to mean something.
  EXPECT_GE(withInserts, 5u);
  // The file name itself contains percent signs and marker-like text, yet it must appear exactly
  // once, so text inside the inserted name is not expanded again.
  const std::string odd = "100% %1 %2!d! %s.kxf";
  EXPECT_EQ(occurrences(SysErrorMessage(ERROR_BAD_EXE_FORMAT, odd), odd), 1u);
  try {
    RaiseOSError(ERROR_BAD_EXE_FORMAT);
    FAIL();
  } catch (const EOSError& e) {
    EXPECT_FALSE(hasInsert(e.Message())) << e.Message();
  }
}

// Assign copies from the same class; from an unrelated class it raises EConvertError naming the
// source class and then the target class.
TEST(Assign, CopiesOrRefusesWithClassNames) {
  TPen a, b;
  a.SetWidth(7);
  b.Assign(&a);
  EXPECT_EQ(b.Width(), 7);
  TComponent c(nullptr);
  try {
    b.Assign(&c);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TComponent to a TPen");
  }
}

}  // namespace
}  // namespace kx
