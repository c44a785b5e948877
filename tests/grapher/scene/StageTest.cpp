// The scene tree, camera, lights, materials and the render buffer, seen
// through the GL calls they make.
#include "SceneFixture.h"
#include "scene/GLObjects.h"
#include "scene/GLObjectsBoxes.h"
#include "scene/GLObjectsLines.h"
#include "scene/GLStage.h"
#include "scene/XOpenGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace kx;

namespace {

// A node that notes when it is drawn.
class TProbe : public TGLStageObject {
  KX_CLASS(TProbe, TGLStageObject)
 public:
  // The probe is given osNoDisplayList so that rendering reaches BuildList each time, and every
  // render of the probe leaves one "draw(Name)" entry in the recorder.
  explicit TProbe(TComponent* owner) : TGLStageObject(owner) { objectStyle_.Include(osNoDisplayList); }
  // The draw entry goes to the active recorder and carries the node's name, which is how the
  // render-walk tests read the drawing order.
  void BuildList(TRenderContextInfo&) override { TGLRecorder::current_->Record("draw", Name()); }
};

KX_PUBLISH(TProbe) {}

template <class T>
T* Add(TGLBaseSceneObject* parent, const char* name) {
  // The new node comes from AddNewChild, so it is already in the parent's children. Naming it is
  // what lets the recorder and FindComponent tell nodes apart.
  T* node = parent->AddNewChild<T>();
  node->SetName(name);
  return node;
}

// Each of the four components is compared separately and must lie within the tolerance. Both
// vectors need a w component, which is why the expectations below write out their fourth value.
bool Near(const TVector& a, const TVector& b, float tolerance = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    if (std::fabs(a[i] - b[i]) > tolerance) return false;
  return true;
}

// A scene with a camera and a buffer that shows it, as the viewer holds them.
class Stage : public SceneRecorderTest {
 protected:
  // The camera goes under the scene's camera root, so it belongs to the scene, and it sits at z =
  // 10. The depth-sorting and orbiting tests count distances from that point.
  Stage() : owner_(nullptr), scene_(new TGLStage(&owner_)), buffer_(&owner_) {
    camera_ = Add<TGLCamera>(scene_->CameraRoot(), "Camera");
    camera_->Position()->SetPoint(0, 0, 10);
    buffer_.SetCamera(camera_);
    // The count goes up on each OnChange the buffer fires, so a test can see exactly how many
    // changes reached the buffer.
    buffer_.OnChange = TNotifyEvent([this](TObject*) { ++bufferChanges_; });
    // PostRender records a marker, which lets tests split a frame into before and after, and then
    // runs whatever hook the test installed.
    buffer_.PostRender = TNotifyEvent([this](TObject*) {
      TGLRecorder::current_->Record("PostRender", "");
      if (onPostRender_) onPostRender_();
    });
    // AfterRender notes which context is current at that moment, so a test can check that the
    // frame released its context before the event.
    buffer_.AfterRender = TNotifyEvent([this](TObject*) {
      TGLRecorder::current_->Record("AfterRender", "");
      currentInAfterRender_ = CurrentGLContext();
    });
    // A 600 by 400 viewport gives an aspect of 3:2. That ratio is why the frusta below span ±0.5
    // across and ±0.333333 up and down.
    buffer_.SetViewPort(0, 0, 600, 400);
  }
  // The camera is unhooked from the buffer while the scene that holds it still exists. The context
  // is destroyed before the scene is deleted, so the buffer never keeps a camera that was freed
  // with the scene.
  ~Stage() override {
    buffer_.SetCamera(nullptr);
    buffer_.DestroyRC();
    delete scene_;
  }
  // The recorder is cleared after the context is created, so tests see only the calls the frame
  // itself makes.
  void CreateContext() {
    buffer_.CreateRC(nullptr, false);
    recorder.Clear();
  }

  TComponent owner_;
  TGLStage* scene_;
  TGLStageBuffer buffer_;
  TGLCamera* camera_ = nullptr;
  int bufferChanges_ = 0;
  std::function<void()> onPostRender_;
  // The value 1 is neither null nor a real context. An AfterRender that never ran cannot pass for
  // one that found no context current.
  TGLContext* currentInAfterRender_ = reinterpret_cast<TGLContext*>(1);
};

// Tree ----------------------------------------------------------------------------------

TEST_F(Stage, ChildrenKnowTheirParentAndScene) {
  // The tree is built as Objects → {A → {B}, C}. Index counts among siblings, so C is at 1.
  auto* a = Add<TProbe>(scene_->Objects(), "A");
  auto* b = Add<TProbe>(a, "B");
  auto* c = Add<TProbe>(scene_->Objects(), "C");
  EXPECT_EQ(b->Parent(), a);
  EXPECT_EQ(b->Scene(), scene_);
  EXPECT_EQ(c->Index(), 1);
  // Reparenting B moves it out of A's children and into C's.
  b->SetParent(c);
  EXPECT_EQ(a->Count(), 0);
  EXPECT_EQ(c->Children(0), b);
  // MoveTo(0) moves C before A among the root's children.
  c->MoveTo(0);
  EXPECT_EQ(scene_->Objects()->Children(0), c);
  // Passing true keeps C's child: B moves up to the root, so the root holds C's place with B, A
  // and B remaining.
  scene_->Objects()->Remove(c, true);  // c's child stays in the tree
  EXPECT_EQ(c->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), scene_->Objects());
  delete c;
  // A node without a parent has no scene. After B is deleted only A is left, which gives the count
  // of 1.
  b->SetParent(nullptr);
  EXPECT_EQ(b->Scene(), nullptr);
  delete b;
  EXPECT_EQ(scene_->Objects()->Count(), 1);
}

TEST_F(Stage, ANodeKeepsItsChildrenWhereverItGoes) {
  auto* a = Add<TProbe>(scene_->Objects(), "A");
  auto* b = Add<TProbe>(a, "B");
  auto* c = Add<TProbe>(scene_->Objects(), "C");
  // The helper checks that A arrived under the expected parent with B still its only child and
  // still in the scene. ASSERT stops the helper before Children(0) is read on an empty node.
  auto expectSubtree = [&](TGLBaseSceneObject* parent, const char* how) {
    EXPECT_EQ(a->Parent(), parent) << how;
    ASSERT_EQ(a->Count(), 1) << how;
    EXPECT_EQ(a->Children(0), b) << how;
    EXPECT_EQ(b->Scene(), scene_) << how;
  };
  // Inserting A under C takes it off the root, which then holds only C.
  c->Insert(0, a);
  expectSubtree(c, "inserted");
  EXPECT_EQ(scene_->Objects()->Count(), 1);
  a->SetParent(scene_->Objects());
  expectSubtree(scene_->Objects(), "given a parent");
  c->AddChild(a);
  expectSubtree(c, "added");
  // A camera inside a camera: freed once each, with what they hold.
  auto* outer = Add<TGLCamera>(c, "Outer");
  auto* inner = Add<TGLCamera>(outer, "Inner");
  Add<TProbe>(inner, "D");
  // DeleteChildren frees A with B, and the nested cameras with D, without freeing any node twice.
  // The root keeps just C.
  c->DeleteChildren();
  EXPECT_EQ(c->Count(), 0);
  EXPECT_EQ(scene_->Objects()->Count(), 1);
}

TEST_F(Stage, LightsTakeTheEightSlotsOfTheirScene) {
  std::vector<TGLLightSource*> lights;
  // Nine lights are added to a scene that hands out eight slots.
  for (int i = 0; i < 9; ++i) lights.push_back(scene_->Objects()->AddNewChild<TGLLightSource>());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lights[i]->LightID(), GLenum(GL_LIGHT0 + i));
  EXPECT_EQ(lights[8]->LightID(), 0u);  // the ninth gets none
  // Deleting a light frees its slot, and the scene's table shows the hole.
  delete lights[2];
  EXPECT_EQ(scene_->Light(2), nullptr);
  // The next light takes the lowest free slot, 2, rather than a ninth.
  auto* tenth = scene_->Objects()->AddNewChild<TGLLightSource>();
  EXPECT_EQ(tenth->LightID(), GLenum(GL_LIGHT0 + 2));

  // Below a node outside any scene: no slot, and none when the node joins later.
  TComponent elsewhere(nullptr);
  // The group is owned by a separate component and is outside any scene when its light is created.
  // That light is therefore never given a slot.
  auto* group = new TProbe(&elsewhere);
  auto* late = group->AddNewChild<TGLLightSource>();
  // Joining the scene gives the light its Scene, but LightID stays 0.
  scene_->Objects()->AddChild(group);
  EXPECT_EQ(late->LightID(), 0u);
  EXPECT_EQ(late->Scene(), scene_);
}

// Transformation -----------------------------------------------------------------------------

TEST_F(Stage, TheLocalMatrixComesFromPositionDirectionUpAndScale) {
  auto* node = Add<TProbe>(scene_->Objects(), "Node");
  node->Position()->SetPoint(1, 2, 3);
  // The default up is presumably (0,1,0). Pointing the node along +x makes its right vector up ×
  // direction = (0,0,-1).
  node->Direction()->SetVector(1, 0, 0);
  node->Scale()->SetVector(2, 3, 4);
  const TMatrix& m = node->LocalMatrix();
  // The rows are right, up, direction and position, each scaled by its own axis. For example right
  // is (0,0,-1) × 2 and up is (0,1,0) × 3.
  EXPECT_TRUE(Near(m[0], {0, 0, -2, 0}));  // up x direction, scaled by x
  EXPECT_TRUE(Near(m[1], {0, 3, 0, 0}));
  EXPECT_TRUE(Near(m[2], {4, 0, 0, 0}));
  EXPECT_TRUE(Near(m[3], {1, 2, 3, 1}));
  EXPECT_EQ(*node->AbsoluteMatrixAsAddress(), m);  // a direct child of a root
  auto* child = Add<TProbe>(node, "Child");
  // The child's local (1,0,0) is mapped through the parent's matrix: (1,2,3) + 1 × (0,0,-2) =
  // (1,2,1).
  child->Position()->SetPoint(1, 0, 0);
  EXPECT_TRUE(Near(child->AbsolutePosition(), {1, 2, 1, 1}));
  // AbsoluteToLocal uses the child's own frame, so its own absolute position maps to its origin.
  EXPECT_TRUE(Near(child->AbsoluteToLocal({1, 2, 1, 1}), {0, 0, 0, 1}));
}

TEST_F(Stage, OrientationStaysOrthonormal) {
  auto* node = Add<TProbe>(scene_->Objects(), "Node");
  // A zero vector in csVector style is used to check the guards against a degenerate direction.
  TGLCoordinates zero(nullptr, {0, 0, 0, 0}, csVector);
  node->SetDirection(&zero);  // through the property: ignored
  EXPECT_TRUE(node->Direction()->Equals({0, 0, 1, 0}));
  node->Direction()->SetVector(0, 0, 0);  // the object itself: the default direction
  EXPECT_TRUE(node->Direction()->Equals({0, 0, 1, 0}));
  // The direction is normalised to (0,1,0). Because it is parallel to the old up, a new up has to
  // be found that is perpendicular and of unit length.
  node->Direction()->SetVector(0, 2, 0);  // parallel to up: the fallbacks find a right vector
  EXPECT_TRUE(Near(node->Direction()->AsVector(), {0, 1, 0, 0}));
  const TVector up = node->Up()->AsVector();
  EXPECT_NEAR(VectorDotProduct4(up, node->Direction()->AsVector()), 0, 1e-6);
  EXPECT_NEAR(VectorLength4(up), 1, 1e-6);
}

TEST_F(Stage, OrbitingStopsShortOfThePoleAndComesBackAfterATurn) {
  auto* target = Add<TProbe>(scene_->Objects(), "Target");
  camera_->SetTargetObject(target);
  camera_->Position()->SetPoint(10, 0, 0);
  // In MoveAroundTarget the second argument turns the camera about the target. A full 360 turn
  // brings it back to (10,0,0) within rounding.
  camera_->MoveAroundTarget(0, 360);
  EXPECT_TRUE(Near(camera_->Position()->AsVector(), {10, 0, 0, 1}, 1e-4f));
  // A pitch of 170 degrees from the equator would pass the pole. The camera is held 0.025 rad
  // short, so acos(y/10) = π − 0.025 and y is about −9.997.
  camera_->MoveAroundTarget(170, 0);  // over the lower pole: 0.025 radians short of it
  const TVector p = camera_->Position()->AsVector();
  EXPECT_NEAR(std::acos(p[1] / 10), 3.14159265358979 - 0.025, 1e-4);
  // Orbiting keeps the distance to the target, here 10.
  EXPECT_NEAR(VectorLength({p[0], p[1], p[2]}), 10, 1e-4);
  camera_->SetTargetObject(nullptr);
  // Without a target MoveAroundTarget changes nothing, so the position stays exactly p.
  camera_->MoveAroundTarget(10, 10);
  EXPECT_TRUE(Near(camera_->Position()->AsVector(), p));
  delete target;
}

TEST_F(Stage, RemovingTheTargetClearsIt) {
  auto* target = Add<TProbe>(scene_->Objects(), "Target");
  camera_->SetTargetObject(target);
  // Deleting the target must clear the camera's pointer, or the camera would hold a freed node.
  delete target;
  EXPECT_EQ(camera_->TargetObject(), nullptr);
}

// Camera --------------------------------------------------------------------------------------

TEST_F(Stage, TheFrustumFollowsTheFocalLength) {
  camera_->SetFocalLength(200);
  camera_->SetDepthOfView(100);
  // With a 3:2 viewport the horizontal half-extent is 0.5 and the vertical one is 0.5 × 400/600 =
  // 0.333333. The near plane follows from the focal length, and the far plane is the near plane
  // plus the depth of view: 2.51969 + 100 = 102.52.
  camera_->ApplyPerspective({0, 0, 600, 400}, 600, 400, 96);
  EXPECT_EQ(recorder.CallsTo("glFrustum"),
            std::vector<std::string>{"glFrustum(-0.5,0.5,-0.333333,0.333333,2.51969,102.52)"});
  EXPECT_NEAR(camera_->NearPlane(), 2.5197, 1e-4);
  recorder.Clear();
  camera_->SetFocalLength(400);  // twice the near plane, the same extent at it: a narrower view
  camera_->ApplyPerspective({0, 0, 600, 400}, 600, 400, 96);
  // Doubling the focal length doubles the near plane to 5.03937. The far plane is again the near
  // plane plus 100.
  EXPECT_EQ(recorder.CallsTo("glFrustum"),
            std::vector<std::string>{"glFrustum(-0.5,0.5,-0.333333,0.333333,5.03937,105.039)"});
  // Zero, negative and NaN focal lengths all fall back to 1.
  for (float bad : {0.0f, -3.0f, std::nanf("")}) {
    camera_->SetFocalLength(bad);
    EXPECT_EQ(camera_->FocalLength(), 1) << bad;
  }
  // A scene scale of zero is likewise replaced by 1.
  camera_->SetSceneScale(0);
  EXPECT_EQ(camera_->SceneScale(), 1);
  recorder.Clear();
  // A viewport of zero width makes ApplyPerspective return without a single GL call.
  camera_->ApplyPerspective({0, 0, 0, 400}, 0, 400, 96);
  EXPECT_TRUE(recorder.Calls().empty());
}

// Lights ----------------------------------------------------------------------------------------

TEST_F(Stage, ShiningLightsAreSentEveryFrameTheOthersDisabled) {
  auto* first = Add<TGLLightSource>(scene_->Objects(), "Light1");
  first->Ambient()->SetColorVector({0.2f, 0.2f, 0.2f, 1});
  first->Position()->SetPoint(10, 5, 10);
  auto* second = Add<TGLLightSource>(scene_->Objects(), "Light2");
  // The second light has a slot but is not shining. It is disabled together with the empty slots
  // rather than sent.
  second->SetShining(false);
  recorder.Clear();
  // The argument is the number of lights the implementation offers. With 8, every slot the scene
  // does not light is disabled.
  scene_->SetupLights(8);
  std::vector<std::string> names;
  for (const std::string& call : recorder.Calls()) {
    // The function name is everything before the first parenthesis.
    const std::string name = call.substr(0, call.find('('));
    if (name == "glLightfv") {
      // The light and the parameter, without the address.
      const size_t second = call.find(',', call.find(',') + 1);
      names.push_back(call.substr(0, second) + ")");
    } else {
      names.push_back(call);
    }
  }
  const std::vector<std::string> expected = {"glPushMatrix()",
                                             "glEnable(16384)",
                                             "glPopMatrix()",
                                             "glPushMatrix()",
                                             names[4],
                                             "glLightfv(16384,4611)",
                                             "glLightfv(16384,4608)",
                                             "glLightfv(16384,4609)",
                                             "glLightfv(16384,4610)",
                                             "glLightfv(16384,4614)",
                                             "glLightfv(16384,4615)",
                                             "glLightfv(16384,4616)",
                                             "glLightfv(16384,4617)",
                                             "glDisable(16385)",
                                             "glDisable(16386)",
                                             "glDisable(16387)",
                                             "glDisable(16388)",
                                             "glDisable(16389)",
                                             "glDisable(16390)",
                                             "glDisable(16391)",
                                             "glPopMatrix()"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names[4].rfind("glMultMatrixf(", 0), 0u);  // the parent's matrix, then the position
  recorder.Clear();
  // With only one light available there are no further slots to disable.
  scene_->SetupLights(1);  // an implementation with fewer lights
  EXPECT_EQ(recorder.Count("glDisable"), 0);
}

// Materials ---------------------------------------------------------------------------------------

TEST_F(Stage, FaceCullingFollowsTheTableOfTheMaterial) {
  // Each case gives the material's culling mode, whether the state mask already has culling on,
  // whether the buffer culls, the GL_CULL_FACE switches expected, and whether back-face properties
  // are sent.
  struct Case {
    TFaceCulling culling;
    bool maskCulls, bufferCulls;
    std::vector<std::string> cullCalls;
    bool back;  // the back face's material is sent
  };
  // Worked rows: with the buffer default, a mask that culls and a buffer that does not, culling is
  // switched off and the back face is drawn. With fcCull on an already culling mask nothing is
  // sent. With fcNoCull on a mask that does not cull nothing is sent, but the back material still
  // is.
  const Case cases[] = {{fcBufferDefault, true, true, {}, false},
                        {fcBufferDefault, true, false, {"glDisable(2884)"}, true},
                        {fcBufferDefault, false, true, {"glEnable(2884)"}, false},
                        {fcBufferDefault, false, false, {}, true},
                        {fcCull, true, false, {}, false},
                        {fcCull, false, false, {"glEnable(2884)"}, false},
                        {fcNoCull, true, true, {"glDisable(2884)"}, true},
                        {fcNoCull, false, true, {}, true}};
  for (const Case& c : cases) {
    TGLMaterial material(nullptr);
    material.SetFaceCulling(c.culling);
    TRenderContextInfo rci;
    rci.glStates = {stLighting};
    if (c.maskCulls) rci.glStates.Include(stCullFace);
    rci.bufferFaceCull = c.bufferCulls;
    // The colour cache is reset for each case, so an earlier case cannot suppress a later case's
    // glMaterialfv calls.
    ResetGLMaterialColors();
    recorder.Clear();
    material.Apply(rci);
    // The label names the row in a failure message.
    const std::string label =
        std::to_string(c.culling) + "," + std::to_string(c.maskCulls) + "," + std::to_string(c.bufferCulls);
    std::vector<std::string> cullCalls;
    for (const std::string& call : recorder.Calls())
      if (call == "glEnable(2884)" || call == "glDisable(2884)") cullCalls.push_back(call);
    EXPECT_EQ(cullCalls, c.cullCalls) << label;
    bool backSent = false;
    for (const std::string& call : recorder.CallsTo("glMaterialfv"))
      backSent |= call.rfind("glMaterialfv(1029,", 0) == 0;
    EXPECT_EQ(backSent, c.back) << label;
    EXPECT_EQ(material.HasBackProperties(), c.back) << label;  // created only when reached
    // UnApply reports false in every row of the table.
    EXPECT_FALSE(material.UnApply(rci));
  }
}

TEST_F(Stage, AssigningAMaterialKeepsItsOwnFaceCulling) {
  TGLMaterial source(nullptr), target(nullptr);
  source.SetFaceCulling(fcNoCull);
  source.SetBlendingMode(bmTransparency);
  source.FrontProperties()->SetShininess(40);
  target.SetFaceCulling(fcCull);
  // Assign copies blending and front properties but keeps the target's own fcCull.
  target.Assign(&source);
  EXPECT_EQ(target.FaceCulling(), fcCull);
  EXPECT_EQ(target.BlendingMode(), bmTransparency);
  EXPECT_EQ(target.FrontProperties()->Shininess(), 40);
}

TEST_F(Stage, MaterialsSwitchLightingAndBlending) {
  TGLMaterial material(nullptr);
  // With moNoLighting, Apply takes lighting out of the context's state and counts the disabling,
  // and UnApply undoes both.
  material.SetMaterialOptions({moNoLighting});
  material.SetBlendingMode(bmTransparency);
  TRenderContextInfo rci;
  // Culling is on in the state mask, so the default face culling adds no call here.
  rci.glStates = {stLighting, stCullFace};
  recorder.Clear();
  material.Apply(rci);
  EXPECT_FALSE(rci.glStates.Contains(stLighting));
  EXPECT_EQ(rci.lightingDisabledCounter, 1);
  EXPECT_EQ(recorder.Count("glColor4fv"), 1);  // unlit: the diffuse colour is the current colour
  EXPECT_EQ(recorder.CallsTo("glBlendFunc"), std::vector<std::string>{"glBlendFunc(770,771)"});
  EXPECT_TRUE(rci.glStates.Contains(stBlend));
  EXPECT_EQ(recorder.Count("glBindTexture") + recorder.Count("glGenTextures"), 0);  // the texture stays off
  // UnApply restores stLighting and brings the counter back to zero, which pairs with the single
  // increment from Apply.
  material.UnApply(rci);
  EXPECT_TRUE(rci.glStates.Contains(stLighting));
  EXPECT_EQ(rci.lightingDisabledCounter, 0);
}

TEST_F(Stage, ADisabledTextureAllocatesNothing) {
  TGLMaterial material(nullptr);
  TRenderContextInfo rci;
  // The state mask says 2D texturing is on, and that mask is carried across the three Apply calls.
  rci.glStates = {stTexture2D};
  // The mapping is set first, so the test can see the disabled texture clear it back to xmNull.
  xglMapTexCoordToMain();
  recorder.Clear();
  // Applying three times switches texturing off only once, because the first call clears
  // stTexture2D from the shared mask.
  for (int i = 0; i < 3; ++i) material.Apply(rci);
  EXPECT_EQ(std::count(recorder.Calls().begin(), recorder.Calls().end(), "glDisable(3553)"),
            1);  // 2D texturing off, once
  EXPECT_EQ(recorder.Count("glGenTextures") + recorder.Count("glBindTexture") + recorder.Count("glTexImage2D"), 0);
  EXPECT_EQ(CurrentTexCoordMapping(), xmNull);
  EXPECT_FALSE(material.Texture()->IsHandleAllocated());
}

TEST(ConvertWinColor, TheSystemColoursAreConvertedAtStartUp) {
  // Each entry of the table must match a fresh conversion of GetSysColor, so the table holds the
  // values as they are at start-up.
  for (int i = 0; i < kSystemColorVectors; ++i)
    EXPECT_EQ(SystemColorVector(i), ConvertWinColor(TColor(GetSysColor(i)))) << "system colour " << i;
  // One past the last index is refused with an assertion.
  EXPECT_THROW(SystemColorVector(kSystemColorVectors), EAssertionFailed);
}

TEST(ConvertWinColor, BytesBecomeSinglesAndSystemColoursAreLookedUp) {
  // A COLORREF keeps red in its low byte, so 255 becomes opaque red.
  EXPECT_EQ(ConvertWinColor(255), (TColorVector{1, 0, 0, 1}));
  // 0xFF8000 has red 0x00, green 0x80 and blue 0xFF, which gives (0, 128/255, 1). The second
  // argument becomes alpha.
  EXPECT_EQ(ConvertWinColor(0xFF8000, 0.5f), (TColorVector{0, float(128 / 255.0L), 1, 0.5f}));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // A system colour constant such as clBtnFace is resolved through GetSysColor before it is
  // converted.
  const TColorVector system = ConvertWinColor(clBtnFace);
  EXPECT_EQ(system[0], float(GetRValue(face) / 255.0L));
  EXPECT_EQ(system[2], float(GetBValue(face) / 255.0L));
}

// The render walk ------------------------------------------------------------------------------------

TEST_F(Stage, OpaqueChildrenInOrderThenBlendedOnesFarthestFirst) {
  auto* a = Add<TProbe>(scene_->Objects(), "A");
  // Near sits at z = 5 and Far at z = −5. From the camera at z = 10 they are 5 and 15 away.
  auto* close = Add<TProbe>(scene_->Objects(), "Near");
  auto* b = Add<TProbe>(scene_->Objects(), "B");
  auto* distant = Add<TProbe>(scene_->Objects(), "Far");
  auto* hidden = Add<TProbe>(scene_->Objects(), "Hidden");
  Add<TProbe>(hidden, "UnderHidden");
  Add<TProbe>(a, "UnderA");
  close->Material()->SetBlendingMode(bmTransparency);
  distant->Material()->SetBlendingMode(bmAdditive);
  close->Position()->SetPoint(0, 0, 5);
  distant->Position()->SetPoint(0, 0, -5);
  // A hidden node is skipped together with its whole subtree.
  hidden->SetVisible(false);
  (void)b;
  CreateContext();
  buffer_.Render();
  std::vector<std::string> drawn;
  for (const std::string& call : recorder.CallsTo("draw")) drawn.push_back(call);
  // The opaque nodes are drawn in child order, each with its subtree. The blended nodes come
  // afterwards, farthest first, so Far (15) is drawn before Near (5).
  EXPECT_EQ(drawn, (std::vector<std::string>{"draw(A)", "draw(UnderA)", "draw(B)", "draw(Far)", "draw(Near)"}));

  // The walk leaves the model-view stack as it found it, before PostRender.
  int depth = 0;
  // The flag becomes false if any pop ever takes the depth below zero, not just at the end.
  bool neverBelow = true;
  for (const std::string& call : recorder.Calls()) {
    if (call == "PostRender()") break;
    if (call == "glPushMatrix()") ++depth;
    if (call == "glPopMatrix()") --depth;
    neverBelow &= depth >= 0;
  }
  EXPECT_EQ(depth, 0);
  EXPECT_TRUE(neverBelow);
}

TEST_F(Stage, AFrameRunsItsStagesInOrder) {
  Add<TProbe>(scene_->Objects(), "A");
  buffer_.SetBackgroundColor(clBlack);
  CreateContext();
  // The fake context counts its buffer swaps.
  auto* context = static_cast<TFakeContext*>(buffer_.RenderingContext());
  buffer_.Render();
  const std::vector<std::string>& calls = recorder.Calls();
  // The helper returns the position of a call's first occurrence, or calls.size() for a call never
  // made.
  auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  // The frame clears, sets up the projection, switches to model-view, draws, runs PostRender,
  // flushes, and only then fires AfterRender.
  EXPECT_LT(at("glClearColor(0,0,0,1)"), at("glClear(16640)"));
  EXPECT_LT(at("glClear(16640)"), at("glMatrixMode(5889)"));
  EXPECT_LT(at("glMatrixMode(5889)"), at("glMatrixMode(5888)"));
  EXPECT_LT(at("glMatrixMode(5888)"), at("draw(A)"));
  EXPECT_LT(at("draw(A)"), at("PostRender()"));
  EXPECT_LT(at("PostRender()"), at("glFlush()"));
  EXPECT_LT(at("glFlush()"), at("AfterRender()"));
  EXPECT_EQ(context->swaps, 1);
  EXPECT_EQ(currentInAfterRender_, nullptr);  // no context is current after the frame
  EXPECT_EQ(CurrentGLContext(), nullptr);
  // The last matrix mode chosen before PostRender is the model-view matrix.
  std::string lastMode;
  for (const std::string& call : calls) {
    if (call == "PostRender()") break;
    if (call.rfind("glMatrixMode(", 0) == 0) lastMode = call;
  }
  EXPECT_EQ(lastMode, "glMatrixMode(5888)");
}

TEST_F(Stage, ChangesClimbToTheBufferUnlessTheSceneIsUpdating) {
  auto* sphere = Add<TSphere>(scene_->Objects(), "Sphere");
  CreateContext();
  // The first render is what links the buffer to the scene. Before it, changes have no buffer to
  // reach.
  buffer_.Render();  // the buffer joins the scene
  bufferChanges_ = 0;
  // Every change that alters a value reaches the buffer exactly once.
  sphere->SetRadius(2);
  EXPECT_EQ(bufferChanges_, 1);
  sphere->Material()->FrontProperties()->Emission()->SetColorComponent(0, 0.5f);
  EXPECT_EQ(bufferChanges_, 2);
  // Writing a value the colour already holds produces no notification.
  sphere->Material()->FrontProperties()->Emission()->SetColorComponent(0, 0.5f);  // unchanged: silent
  EXPECT_EQ(bufferChanges_, 2);
  // While the scene is updating, changes are held back. EndUpdate then sends a single notification
  // for all of them.
  scene_->BeginUpdate();
  sphere->SetVisible(false);
  sphere->Position()->SetX(3);
  EXPECT_EQ(bufferChanges_, 2);
  scene_->EndUpdate();
  EXPECT_EQ(bufferChanges_, 3);
  // An EndUpdate without a matching BeginUpdate is an assertion failure.
  EXPECT_THROW(scene_->EndUpdate(), EAssertionFailed);
  // A node's own update bracket holds back its changes in the same way.
  sphere->BeginUpdate();
  sphere->SetVisible(true);
  EXPECT_EQ(bufferChanges_, 3);
  sphere->EndUpdate();
  EXPECT_EQ(bufferChanges_, 4);
  EXPECT_THROW(sphere->EndUpdate(), EAssertionFailed);
}

TEST_F(Stage, AColourOwnedByANodeRebuildsItsList) {
  auto* lines = Add<TLineBase>(scene_->Objects(), "Lines");
  auto* sphere = Add<TSphere>(scene_->Objects(), "Sphere");
  // GetHandle needs a current context, which the fixture's MakeCurrent provides.
  MakeCurrent();
  TRenderContextInfo rci;
  // Building the handles clears any pending structure change, which gives a clean starting state.
  lines->GetHandle(rci);
  sphere->GetHandle(rci);
  EXPECT_FALSE(lines->Changes().Contains(ocStructure));
  // The line's own colour is compiled into its display list, so changing it marks ocStructure and
  // the list is rebuilt.
  lines->LineColor()->SetColorComponent(1, 0.5f);
  EXPECT_TRUE(lines->Changes().Contains(ocStructure));
  sphere->Material()->FrontProperties()->Emission()->SetColorComponent(1, 0.5f);  // a repaint only
  EXPECT_FALSE(sphere->Changes().Contains(ocStructure));
}

TEST_F(Stage, AMarkedLineLeavesTheNextObjectItsOwnMaterial) {
  // Two cubes of the line's own material around a line whose markers are
  // green dodecahedra, drawn from its list.
  Add<TCube>(scene_->Objects(), "First");
  auto* line = Add<TLines>(scene_->Objects(), "Line");
  Add<TCube>(scene_->Objects(), "Second");
  line->Nodes()->AddNode(0, 0, 0);
  line->Nodes()->AddNode(1, 0, 0);
  line->SetNodesAspect(lnaDodecahedron);
  TGLColor green(nullptr, {0, 1, 0, 1});
  line->SetNodeColor(&green);
  CreateContext();
  // The first frame compiles the line's list. The second one only calls it, so both paths are
  // checked.
  for (int frame = 1; frame <= 2; ++frame) {
    recorder.Clear();
    buffer_.Render();
    // The calls from the first glCallList on cover the line and everything drawn after it.
    const std::vector<std::string> afterLine = CallsFrom("glCallList(");
    ASSERT_FALSE(afterLine.empty()) << "frame " << frame;
    const bool diffuseSent = std::any_of(afterLine.begin(), afterLine.end(), [](const std::string& call) {
      return call.rfind("glMaterialfv(", 0) == 0 && call.find(",4609,") != std::string::npos;  // GL_DIFFUSE
    });
    EXPECT_TRUE(diffuseSent) << "the second cube's grey, not the markers' green, frame " << frame;
  }
}

TEST_F(Stage, ABufferWithoutCameraInASceneOnlyClearsAndSwaps) {
  buffer_.SetCamera(nullptr);
  TGLCamera loose(nullptr);
  // A camera that is not in a scene is refused, so the buffer keeps no camera.
  buffer_.SetCamera(&loose);  // not in a scene: not taken
  EXPECT_EQ(buffer_.Camera(), nullptr);
  CreateContext();
  buffer_.Render();
  // Without a camera the frame clears and swaps but sets no projection and does not run
  // PostRender.
  EXPECT_EQ(recorder.Count("glClear"), 1);
  EXPECT_EQ(recorder.Count("glFrustum"), 0);
  EXPECT_EQ(recorder.Count("PostRender"), 0);
  EXPECT_EQ(static_cast<TFakeContext*>(buffer_.RenderingContext())->swaps, 1);
}

// Answers each query with its own name, so every limit shows which query it made.
void APIENTRY AnswerQueryName(GLenum name, GLint* value) { *value = static_cast<GLint>(name); }
// Only GL_MAX_VIEWPORT_DIMS is answered. The two dimensions differ, so the test can see which one
// the limit reports.
void APIENTRY AnswerViewportDims(GLenum name, GLdouble* value) {
  if (name == GL_MAX_VIEWPORT_DIMS) {
    value[0] = 3000;
    value[1] = 4000;
  }
}

TEST_F(Stage, LimitsAnswerFromTheContext) {
  CreateContext();
  // The context's entry points are replaced after it is created, so GetLimit reads from these
  // answers.
  GL.glGetIntegerv = &AnswerQueryName;
  GL.glGetDoublev = &AnswerViewportDims;
  const GLenum queries[] = {GL_MAX_CLIP_PLANES,  GL_MAX_EVAL_ORDER,       GL_MAX_LIGHTS,
                            GL_MAX_LIST_NESTING, GL_MAX_MODELVIEW_STACK_DEPTH, GL_MAX_NAME_STACK_DEPTH,
                            GL_MAX_PIXEL_MAP_TABLE, GL_MAX_PROJECTION_STACK_DEPTH, GL_MAX_TEXTURE_SIZE,
                            GL_MAX_TEXTURE_STACK_DEPTH, 0, GL_ACCUM_ALPHA_BITS,
                            GL_ACCUM_BLUE_BITS,  GL_ACCUM_GREEN_BITS,     GL_ACCUM_RED_BITS,
                            GL_ALPHA_BITS,       GL_AUX_BUFFERS,          GL_BLUE_BITS,
                            GL_GREEN_BITS,       GL_RED_BITS,             GL_INDEX_BITS,
                            GL_STEREO,           GL_DOUBLEBUFFER,         GL_SUBPIXEL_BITS,
                            GL_DEPTH_BITS,       GL_STENCIL_BITS};
  // The table has exactly one entry for each limit index, from the first up to limStencilBits.
  static_assert(std::size(queries) == limStencilBits + 1);
  for (int index = 0; index <= limStencilBits; ++index) {
    // For the viewport index the table is not used. The limit is the larger of 3000 and 4000.
    if (index == limViewportDims)
      EXPECT_EQ(buffer_.GetLimit(index), 4000) << "the larger of the two dimensions";
    else
      EXPECT_EQ(buffer_.GetLimit(index), static_cast<int>(queries[index])) << "limit " << index;
  }
  // Indices outside the range answer 0.
  EXPECT_EQ(buffer_.GetLimit(26), 0);
  EXPECT_EQ(buffer_.GetLimit(-1), 0);
}

TEST_F(Stage, TheScenesErrorClearingStopsAfter17Calls) {
  // With errors never running out, ClearGLError gives up after 17 reads rather than looping for
  // ever.
  recorder.SetDefaultResult("glGetError", GL_INVALID_OPERATION);  // errors keep coming
  GLStage::ClearGLError();
  EXPECT_EQ(recorder.Count("glGetError"), 17);
  recorder.Clear();
  recorder.QueueResult("glGetError", GL_INVALID_ENUM);
  recorder.QueueResult("glGetError", GL_INVALID_ENUM);
  recorder.QueueResult("glGetError", GL_NO_ERROR);
  GLStage::ClearGLError();
  EXPECT_EQ(recorder.Count("glGetError"), 3) << "stops at the first clear answer";
}

TEST_F(Stage, ABitmapFrameAtNoGivenResolutionTakesTheBitmapDevices) {
  camera_->SetFocalLength(200);
  Add<TProbe>(scene_->Objects(), "A");
  CreateContext();
  TBitmap bitmap;
  bitmap.SetSize(600, 400);
  // A resolution of 0 means the bitmap's own device resolution is used.
  buffer_.RenderToBitmap(&bitmap, 0);
  HDC screen = GetDC(nullptr);
  const int deviceDPI = GetDeviceCaps(screen, LOGPIXELSX);  // a memory device shares the screen's
  ReleaseDC(nullptr, screen);
  ASSERT_GT(deviceDPI, 0);
  EXPECT_EQ(buffer_.RenderDPI(), deviceDPI);
  const std::vector<std::string> frustum = recorder.CallsTo("glFrustum");
  recorder.Clear();
  // Passing that resolution explicitly gives the same frustum, which shows 0 stood for the
  // device's DPI.
  buffer_.RenderToBitmap(&bitmap, deviceDPI);
  EXPECT_EQ(recorder.CallsTo("glFrustum"), frustum);
  recorder.Clear();
  // Doubling the resolution changes the frustum.
  buffer_.RenderToBitmap(&bitmap, 2 * deviceDPI);
  EXPECT_NE(recorder.CallsTo("glFrustum"), frustum) << "the resolution changes the view";
}

TEST_F(Stage, ABitmapFrameIsTheWindowFrameAtTheBitmapsSizeAndResolution) {
  camera_->SetFocalLength(200);
  Add<TProbe>(scene_->Objects(), "A");
  CreateContext();
  buffer_.Render();
  const std::vector<std::string> windowFrustum = recorder.CallsTo("glFrustum");
  recorder.Clear();
  TBitmap bitmap;
  bitmap.SetSize(1200, 800);
  // 1200 × 800 at 192 DPI gives the same frustum as the window's 600 × 400. The viewport becomes
  // the bitmap's size.
  buffer_.RenderToBitmap(&bitmap, 192);  // twice the size at twice the resolution: the same view
  EXPECT_EQ(recorder.CallsTo("glFrustum"), windowFrustum);
  EXPECT_EQ(recorder.CallsTo("glViewport"), std::vector<std::string>{"glViewport(0,0,1200,800)"});
  EXPECT_EQ(recorder.Count("draw"), 1);
  EXPECT_EQ(recorder.Count("PostRender"), 1);
  // A bitmap frame ends with glFinish, and it still runs the PostRender and AfterRender events
  // once each.
  EXPECT_EQ(recorder.Count("glFinish"), 1);
  EXPECT_EQ(recorder.Count("AfterRender"), 1);
  // After the bitmap frame the window viewport is put back.
  EXPECT_EQ(buffer_.ViewPort().Width, 600);    // the window's viewport is back
  EXPECT_EQ(TFakeContext::lastColorBits, 32);  // the picture drawn into has 32 bits
}

TEST_F(Stage, TheBitmapContextAsksForTheBuffersDepthAndStencil) {
  buffer_.SetDepthPrecision(dp16bits);
  // Because roStencilBuffer is set, the bitmap context also asks for a stencil buffer, and the
  // clear mask includes it.
  buffer_.SetContextOptions({roDoubleBuffer, roRenderToWindow, roStencilBuffer});
  CreateContext();
  TBitmap bitmap;
  bitmap.SetSize(8, 8);
  buffer_.RenderToBitmap(&bitmap, 96);
  // dp16bits becomes 16 depth bits and the stencil option becomes 8 stencil bits.
  EXPECT_EQ(TFakeContext::lastDepthBits, 16);
  EXPECT_EQ(TFakeContext::lastStencilBits, 8);
  EXPECT_EQ(recorder.CallsTo("glClear"), std::vector<std::string>{"glClear(17664)"});  // the stencil too
}

TEST_F(Stage, ABitmapBeyondTheLargestViewportIsRefusedUntouched) {
  CreateContext();
  TBitmap bitmap;
  // One pixel wider than the largest viewport, 4096.
  bitmap.SetSize(4097, 2);
  // The bitmap is filled lime beforehand, so that any drawing into it would show.
  bitmap.Canvas()->Brush()->SetColor(clLime);
  bitmap.Canvas()->FillRect(RECT{0, 0, 4097, 2});
  try {
    buffer_.RenderToBitmap(&bitmap, 96);
    FAIL() << "no exception";
  } catch (const EGLContext& e) {
    // The message names both the requested size and the limit.
    EXPECT_NE(std::string(e.what()).find("4097 x 2"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("4096"), std::string::npos) << e.what();
  }
  // The far corner is still lime, no frame was started, and no context is left current.
  EXPECT_EQ(bitmap.Canvas()->Pixel(4096, 1), clLime);
  EXPECT_EQ(recorder.Count("PostRender"), 0);
  EXPECT_FALSE(buffer_.Rendering());
  EXPECT_EQ(CurrentGLContext(), nullptr);
  // A bitmap with no size is refused in the same way.
  TBitmap empty;
  EXPECT_THROW(buffer_.RenderToBitmap(&empty, 96), EGLContext);
}

TEST_F(Stage, RenderingIntoABitmapKeepsTheThreadsContext) {
  CreateContext();
  MakeCurrent();
  // With two activations the context's nesting is two deep.
  context_->Activate();  // nested twice
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  buffer_.RenderToBitmap(&bitmap, 96);
  // The thread's own context is current again after the bitmap frame.
  EXPECT_EQ(CurrentGLContext(), context_.get());
  // One Deactivate leaves one activation, so the context is still active. That shows the bitmap
  // frame did not release the context.
  context_->Deactivate();
  EXPECT_TRUE(context_->Active());
  // Creating the buffer's context keeps it too.
  buffer_.CreateRC(nullptr, false);
  EXPECT_EQ(CurrentGLContext(), context_.get());
  EXPECT_TRUE(context_->Active());
}

TEST_F(Stage, ABitmapFrameInsideAFrameIsRefused) {
  CreateContext();
  bool refused = false;
  // The hook runs inside Render at PostRender time, while the frame is still in progress.
  onPostRender_ = [&] {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    try {
      buffer_.RenderToBitmap(&bitmap, 96);
    } catch (const EAssertionFailed& e) {
      // The flag is set only when the assertion text matches exactly, so any other failure leaves
      // it false.
      refused = std::string(e.what()) == "Already rendering (GLStage, line 6142)";
    }
  };
  buffer_.Render();
  EXPECT_TRUE(refused);
}

// Frames per second -------------------------------------------------------------------------------------

TEST(FrameRate, TheSecondFrameCountsTwiceAndTheSumDoesNotWrap) {
  TFrameRateCounter counter;
  const int64_t frequency = 10'000'000;  // Wine's counter runs at 10 MHz
  // A single frame cannot give a rate, so the result is 0.
  counter.Frame(5, frequency);
  EXPECT_EQ(counter.FramesPerSecond(), 0);
  // A quarter of a second later the rate reads 4 frames per second.
  counter.Frame(5 + frequency / 4, frequency);
  EXPECT_FLOAT_EQ(counter.FramesPerSecond(), 4);  // 2 x frequency / (2 x interval)
  // Ten minutes at one frame a second: more ticks than 32 bits hold.
  TFrameRateCounter slow;
  // The start lies just below 2^32, so the tick sum crosses a 32-bit boundary early in the run.
  int64_t now = 0xFFFFFF00;  // the low 32 bits wrap during the run too
  // 600 frames at one-second steps add up to more than 2^32 ticks. The rate still comes out as 1.
  for (int i = 0; i < 600; ++i, now += frequency) slow.Frame(now, frequency);
  EXPECT_FLOAT_EQ(slow.FramesPerSecond(), 1);
  // Reset clears the history, so the rate starts from 0 again.
  counter.Reset();
  EXPECT_EQ(counter.FramesPerSecond(), 0);
}

}  // namespace
