// Proxies and direct-GL nodes in a rendered scene, seen through the GL
// calls: what a proxy draws, in which order and with which matrices, and
// how often a direct-GL node's event runs.
#include "SceneFixture.h"
#include "scene/GLObjects.h"
#include "scene/GLStage.h"
#include "scene/GLStageBehaviours.h"
#include "scene/GLStageProxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kx;

namespace {

// A node that notes when it is drawn.
class TMark : public TGLStageObject {
  KX_CLASS(TMark, TGLStageObject)
 public:
  // With osNoDisplayList, BuildList runs on every frame instead of being compiled once, so each
  // frame records a draw.
  explicit TMark(TComponent* owner) : TGLStageObject(owner) { objectStyle_.Include(osNoDisplayList); }
  // Records the node's name, so Frame() shows where each node is drawn.
  void BuildList(TRenderContextInfo&) override { TGLRecorder::current_->Record("draw", Name()); }
};

KX_PUBLISH(TMark) {}

// An effect drawn after its node, that notes when it is drawn and for which buffer.
class TTrail : public TGLObjectEffect {
  KX_CLASS(TTrail, TGLObjectEffect)
 public:
  using TGLObjectEffect::TGLObjectEffect;
  TGLEffectKind EffectKind() const override { return ekPostRender; }
  void Render(TGLStageBuffer* buffer, TRenderContextInfo&) override {
    TGLRecorder::current_->Record("effect", Name());
    // Keeps the buffer passed to each render, so a test can check which buffer the effect was
    // given.
    buffers.push_back(buffer);
  }
  std::vector<TGLStageBuffer*> buffers;
};

KX_PUBLISH(TTrail) {}

// Notes the x of the translation row of every matrix multiplied in.
void APIENTRY MultMatrix(const GLfloat* m) { TGLRecorder::current_->Record("mult", std::to_string(int(m[12]))); }

template <class T>
T* Add(TGLBaseSceneObject* parent, const char* name, float x) {
  // The node's x offset shows up as mult(x) when its matrix is applied, which is how Frame() tells
  // the transforms apart.
  T* node = parent->AddNewChild<T>();
  node->SetName(name);
  node->Position()->SetPoint(x, 0, 0);
  return node;
}

class Proxy : public SceneRecorderTest {
 protected:
  // The camera sits at z 10 over a 200 by 100 viewport. The context is created with no window, and
  // only its calls are recorded.
  Proxy() : owner_(nullptr), scene_(new TGLStage(&owner_)), buffer_(&owner_) {
    // Each recorded mult carries the matrix's x translation, m[12] in column-major order.
    GL.glMultMatrixf = &MultMatrix;
    camera_ = scene_->CameraRoot()->AddNewChild<TGLCamera>();
    camera_->Position()->SetPoint(0, 0, 10);
    buffer_.SetCamera(camera_);
    buffer_.SetViewPort(0, 0, 200, 100);
    buffer_.CreateRC(nullptr, false);
  }
  ~Proxy() override {
    buffer_.SetCamera(nullptr);
    buffer_.DestroyRC();
    delete scene_;
  }
  // The drawings and matrices of one frame, in order.
  std::vector<std::string> Frame() {
    // Each frame starts from an empty recorder, so the steps come from this render alone.
    recorder.Clear();
    buffer_.Render();
    std::vector<std::string> steps;
    for (const std::string& call : recorder.Calls())
      if (call.rfind("draw(", 0) == 0 || call.rfind("mult(", 0) == 0 || call.rfind("effect(", 0) == 0)
        steps.push_back(call);
    // The objects' root, at the origin, comes first in every frame.
    EXPECT_FALSE(steps.empty() || steps.front() != "mult(0)");
    // The root's matrix is dropped, so the expected steps list only the nodes under test.
    if (!steps.empty()) steps.erase(steps.begin());
    return steps;
  }

  TComponent owner_;
  TGLStage* scene_;
  TGLStageBuffer buffer_;
  TGLCamera* camera_ = nullptr;
};

using Steps = std::vector<std::string>;

// Drawn with its default options, the proxy applies its own mult(7) and then the master's mult(3)
// before drawing the master subtree. Its own children follow.
TEST_F(Proxy, TheMasterIsDrawnInTheProxysPlaceBeforeTheProxysChildren) {
  auto* master = Add<TMark>(scene_->Objects(), "M", 3);
  Add<TMark>(master, "UnderM", 2);
  auto* proxy = Add<TGLProxyObject>(scene_->Objects(), "P", 7);
  Add<TMark>(proxy, "UnderP", 1);
  proxy->SetMasterObject(master);
  EXPECT_EQ(Frame(), (Steps{"mult(3)", "draw(M)", "mult(2)", "draw(UnderM)",             // the master itself
                            "mult(7)", "mult(3)", "draw(M)", "mult(2)", "draw(UnderM)",  // through the proxy
                            "mult(1)", "draw(UnderP)"}));

  // Without pooTransformation, the master's own matrix is skipped: mult(7) is followed directly by
  // draw(M).
  proxy->SetProxyOptions({pooObjects, pooEffects});
  EXPECT_EQ(Frame(), (Steps{"mult(3)", "draw(M)", "mult(2)", "draw(UnderM)", "mult(7)", "draw(M)", "mult(2)",
                            "draw(UnderM)", "mult(1)", "draw(UnderP)"}))
      << "without pooTransformation the master takes the proxy's own place";

  // Without pooObjects, the master is not drawn at all through the proxy.
  proxy->SetProxyOptions({pooTransformation});
  EXPECT_EQ(Frame(), (Steps{"mult(3)", "draw(M)", "mult(2)", "draw(UnderM)", "mult(7)", "mult(1)", "draw(UnderP)"}))
      << "without pooObjects only the proxy's children";
}

// The master's post-render effect runs once at the master's own place and once through the proxy,
// after the proxy's children.
TEST_F(Proxy, TheMastersEffectsFollowItThroughTheProxyUnlessTheProxyLeavesThemOut) {
  auto* master = Add<TMark>(scene_->Objects(), "M", 3);
  auto* trail = new TTrail(master->Effects());
  trail->SetName("T");
  auto* proxy = Add<TGLProxyObject>(scene_->Objects(), "P", 7);
  Add<TMark>(proxy, "UnderP", 1);
  proxy->SetMasterObject(master);
  EXPECT_EQ(Frame(),
            (Steps{"mult(3)", "draw(M)", "effect(T)",                                          // the master itself
                   "mult(7)", "mult(3)", "draw(M)", "mult(1)", "draw(UnderP)", "effect(T)"}))  // through the proxy
      << "after the proxy's children";
  // Both renders were handed the same buffer, the one that renders the scene.
  EXPECT_EQ(trail->buffers, (std::vector<TGLStageBuffer*>{&buffer_, &buffer_})) << "the scene's current buffer";

  proxy->SetProxyOptions({pooObjects, pooTransformation});
  EXPECT_EQ(Frame(),
            (Steps{"mult(3)", "draw(M)", "effect(T)", "mult(7)", "mult(3)", "draw(M)", "mult(1)", "draw(UnderP)"}))
      << "without pooEffects the master is drawn without its effects";
  proxy->SetProxyOptions({pooEffects, pooTransformation});
  EXPECT_EQ(Frame(), (Steps{"mult(3)", "draw(M)", "effect(T)", "mult(7)", "mult(1)", "draw(UnderP)", "effect(T)"}))
      << "without pooObjects the effects still follow";
}

// Through the proxy the master is drawn once. When the walk reaches the proxy again it applies
// mult(5) and draws nothing more.
TEST_F(Proxy, AProxyInsideItsOwnMasterDrawsTheMasterOnceAndStopsAtItself) {
  auto* master = Add<TMark>(scene_->Objects(), "M", 3);
  auto* proxy = Add<TGLProxyObject>(master, "P", 5);
  proxy->SetMasterObject(master);
  EXPECT_EQ(Frame(), (Steps{"mult(3)", "draw(M)", "mult(5)", "mult(3)", "draw(M)", "mult(5)"}));
}

// Deleting the master clears the proxy's reference. The proxy then draws only its own children.
TEST_F(Proxy, RemovingTheMasterLeavesTheProxyWithItsOwnChildren) {
  auto* master = Add<TMark>(scene_->Objects(), "M", 3);
  auto* proxy = Add<TGLProxyObject>(scene_->Objects(), "P", 7);
  Add<TMark>(proxy, "UnderP", 1);
  proxy->SetMasterObject(master);
  delete master;
  EXPECT_EQ(proxy->MasterObject(), nullptr);
  EXPECT_EQ(Frame(), (Steps{"mult(7)", "mult(1)", "draw(UnderP)"}));
}

// Both nodes sit at the origin, and the master has a default half extent of 0.5. Scaled by 2, 3
// and 4, the proxy reports 1, 1.5 and 2.
TEST_F(Proxy, TheProxysExtentIsTheMastersScaledByItsOwnScale) {
  auto* master = Add<TMark>(scene_->Objects(), "M", 0);
  auto* proxy = Add<TGLProxyObject>(scene_->Objects(), "P", 0);
  EXPECT_EQ(proxy->AxisAlignedDimensions()[0], 0.5f) << "a node's own half extent without master";
  proxy->SetMasterObject(master);
  proxy->Scale()->SetVector(2, 3, 4);
  const TVector dimensions = proxy->AxisAlignedDimensions();
  EXPECT_EQ(dimensions[0], 1.0f);
  EXPECT_EQ(dimensions[1], 1.5f);
  EXPECT_EQ(dimensions[2], 2.0f);
}

// The sphere lies at x -20 and the proxy at x 6. A ray down -z at x 6 hits the sphere's near side
// at z 0.5, and the point is reported at the proxy's x of 6. At x 9 the ray passes 3 units from
// the proxy, outside the radius of 0.5, and misses.
TEST_F(Proxy, ARayAtTheProxyHitsTheMasterAndComesBackInTheProxysPlace) {
  auto* master = Add<TSphere>(scene_->Objects(), "M", -20);
  auto* proxy = Add<TGLProxyObject>(scene_->Objects(), "P", 6);
  TVector point{};
  EXPECT_FALSE(proxy->RayCastIntersect({6, 0, 10, 1}, {0, 0, -1, 0}, &point)) << "no master, no hit";
  proxy->SetMasterObject(master);
  ASSERT_TRUE(proxy->RayCastIntersect({6, 0, 10, 1}, {0, 0, -1, 0}, &point));
  EXPECT_NEAR(point[0], 6, 1e-4);
  EXPECT_NEAR(point[2], 0.5, 1e-4) << "the near side of the master's sphere of radius 0.5, seen at the proxy";
  EXPECT_FALSE(proxy->RayCastIntersect({9, 0, 10, 1}, {0, 0, -1, 0}, &point));
}

// Whether the node compiles a build list, and how many times its event should run over three
// frames.
struct BuildListCase {
  bool useBuildList;
  int expectedCalls;
};

// Without a build list the event runs on all three frames. With one it runs once, and once more
// after StructureChanged. Each case uses a fresh node and deletes it afterwards.
TEST_F(Proxy, DirectOpenGLRunsItsEventEveryFrameOrOncePerStructureChange) {
  const BuildListCase cases[] = {{false, 3}, {true, 1}};
  for (const BuildListCase& c : cases) {
    auto* direct = Add<TDirectOpenGL>(scene_->Objects(), "D", 0);
    EXPECT_FALSE(direct->UseBuildList());
    direct->SetUseBuildList(c.useBuildList);
    int calls = 0;
    direct->OnRender = TDirectRenderEvent([&](TRenderContextInfo&) { ++calls; });
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(calls, c.expectedCalls) << c.useBuildList;
    direct->StructureChanged();
    Frame();
    EXPECT_EQ(calls, c.expectedCalls + 1) << c.useBuildList;
    delete direct;
  }
}

TEST_F(Proxy, DirectOpenGLSwitchesTexCoordsToTheMainUnitBeforeItsEvent) {
  auto* direct = Add<TDirectOpenGL>(scene_->Objects(), "D", 0);
  // Mapping the tex coords to null first means that seeing xmMain proves the node switched it
  // itself.
  xglMapTexCoordToNull();
  TXGLMapping seen = xmUndefined;
  direct->OnRender = TDirectRenderEvent([&](TRenderContextInfo&) { seen = CurrentTexCoordMapping(); });
  Frame();
  EXPECT_EQ(seen, xmMain);
}

TEST_F(Proxy, BothNodesCanBeCreatedByClassName) {
  for (const char* name : {"TDirectOpenGL", "TGLProxyObject"}) {
    // FindClass finds each name, and the property lookup confirms that the class's published
    // properties were registered with it.
    const TClassInfo& cls = FindClass(name);
    EXPECT_NE(cls.FindProperty(std::string(name) == "TDirectOpenGL" ? "UseBuildList" : "MasterObject"), nullptr);
  }
}

}  // namespace
