// A scene read from and written back to the text of a form, the fog of a
// buffer, and the vertical-sync mode.
#include "SceneFixture.h"
#include "framework/core/FormResources.h"
#include "scene/GLGraph.h"
#include "scene/GLObjects.h"
#include "scene/GLObjectsLines.h"
#include "scene/GLStage.h"
#include "scene/GLWin32FullScreenViewer.h"
#include "scene/GLWin32Viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kx;

namespace {

// The root of a stored scene, without windows.
class TSceneRoot : public TComponent {
  KX_CLASS(TSceneRoot, TComponent)
 public:
  using TComponent::TComponent;
  template <class T>
  T* Find(const char* name) {
    // The component is found by name and then cast to the requested type.
    return As<T>(FindComponent(name));
  }
};

KX_PUBLISH(TSceneRoot) {}

// Nested nodes; vectors and colours both by component and as their binary
// blobs (singles, little-endian: 1.0 is 0000803F, 0.5 is 0000003F, 2.0 is
// 00000040, 3.0 is 00004040); sampling scales; material paths; a camera
// with its target.
constexpr char kSceneText[] = R"(object SceneRoot: TSceneRoot
  object Stage: TGLStage
    object Light: TGLLightSource
      Position.Coordinates = {0000803F000000400000404000000000}
      Diffuse.Red = 0.5
      Shining = False
    end
    object Grid: TXYZGrid
      LineColor.Color = {0000803F0000003F000000000000803F}
      XSamplingScale.Min = -2
      XSamplingScale.Max = 2
      XSamplingScale.Step = 0.5
      Parts = [gpX, gpZ]
      LinesStyle = glsLine
      LinesSmoothing = True
      object Dot: TSphere
        Position.X = 1
        Position.Y = 2
        Radius = 0.25
        Slices = 8
        Material.BlendingMode = bmTransparency
        Material.FrontProperties.Emission.Color = {0000803F0000003F000000000000803F}
        Material.BackProperties.Diffuse.Blue = 0.75
      end
    end
    object Axis: TArrowLine
      Direction.Coordinates = {0000803F000000000000000000000000}
      Height = 20
      Parts = [alLine, alBottomArrow]
    end
    object Camera: TGLCamera
      FocalLength = 200
      TargetObject = Grid
      Position.Coordinates = {000000400000004000000040
        0000803F}
    end
  end
end
)";

TEST(SceneStream, AFormTextBuildsTheWholeScene) {
  TSceneRoot root(nullptr);
  // The file name passed in is the one that reading errors report.
  ReadComponentText(root, kSceneText, "scene.kxf");
  auto* stage = root.Find<TGLStage>("Stage");
  auto* grid = root.Find<TXYZGrid>("Grid");
  auto* dot = root.Find<TSphere>("Dot");
  auto* light = root.Find<TGLLightSource>("Light");
  auto* camera = root.Find<TGLCamera>("Camera");
  auto* axis = root.Find<TArrowLine>("Axis");
  // Nodes listed under the stage go to its object root. A camera goes to its camera root instead.
  EXPECT_EQ(grid->Parent(), stage->Objects());
  EXPECT_EQ(dot->Parent(), grid);
  EXPECT_EQ(dot->Scene(), stage);
  EXPECT_EQ(camera->Parent(), stage->CameraRoot());
  // TargetObject is written as a name and resolved to the Grid node.
  EXPECT_EQ(camera->TargetObject(), grid);
  // The one light in the scene takes slot 0.
  EXPECT_EQ(stage->Light(0), light);
  EXPECT_TRUE(light->Position()->Equals({1, 2, 3, 1}));  // w is 1 once loaded
  // Only the red component is set, so green, blue and alpha keep their defaults of 1.
  EXPECT_EQ(light->Diffuse()->Color(), (TColorVector{0.5f, 1, 1, 1}));
  EXPECT_FALSE(light->Shining());
  EXPECT_EQ(grid->LineColor()->Color(), (TColorVector{1, 0.5f, 0, 1}));
  EXPECT_EQ(grid->XSamplingScale()->Min(), -2);
  EXPECT_EQ(grid->XSamplingScale()->Step(), 0.5f);
  // Set properties are read from their bracketed lists of names.
  EXPECT_EQ(grid->Parts(), (TXYZGridParts{gpX, gpZ}));
  EXPECT_TRUE(grid->LinesSmoothing());
  EXPECT_TRUE(dot->Position()->Equals({1, 2, 0, 1}));
  EXPECT_EQ(dot->Slices(), 8);
  EXPECT_EQ(dot->Material()->BlendingMode(), bmTransparency);
  EXPECT_EQ(dot->Material()->FrontProperties()->Emission()->Color(), (TColorVector{1, 0.5f, 0, 1}));
  // Setting a back-face value is enough to create the material's back properties.
  EXPECT_EQ(dot->Material()->BackProperties()->Diffuse()->Blue(), 0.75f);
  EXPECT_TRUE(axis->Direction()->Equals({1, 0, 0, 0}));
  EXPECT_EQ(axis->Parts(), (TArrowLineParts{alLine, alBottomArrow}));
  // The camera's blob is split across two lines in the text, and it still reads as (2,2,2,1).
  EXPECT_TRUE(camera->Position()->Equals({2, 2, 2, 1}));
  EXPECT_EQ(camera->FocalLength(), 200);
}

TEST(SceneStream, AWrittenSceneReadsBackTheSame) {
  TSceneRoot root(nullptr);
  ReadComponentText(root, kSceneText, "scene.kxf");
  // The writer sends every vector and colour as a whole blob.
  const std::string written = WriteComponentText(root);
  EXPECT_NE(written.find("Position.Coordinates"), std::string::npos);
  EXPECT_NE(written.find("LineColor.Color"), std::string::npos);
  EXPECT_EQ(written.find("Position.X"), std::string::npos);  // components are never written alone
  TSceneRoot copy(nullptr);
  ReadComponentText(copy, written, "written.kxf");
  // Writing the copy must give the same text again, so writing and reading form a fixed point.
  EXPECT_EQ(WriteComponentText(copy), written);
  // The copy's target and parent point to nodes inside the copy, not into the first root.
  EXPECT_EQ(copy.Find<TGLCamera>("Camera")->TargetObject(), copy.Find<TXYZGrid>("Grid"));
  EXPECT_EQ(copy.Find<TSphere>("Dot")->Parent(), copy.Find<TXYZGrid>("Grid"));
}

TEST(SceneStream, BadValuesAreRefusedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The bad inputs are an unknown set member, a property no sphere has, a target name that does
  // not exist, and a coordinates blob holding only one single where four are needed.
  const Case cases[] = {
      {"object SceneRoot: TSceneRoot\n object S: TGLStage\n  object G: TXYZGrid\n   Parts = [gpW]\n  end\n end\nend\n",
       "gpW"},
      {"object SceneRoot: TSceneRoot\n object S: TGLStage\n  object D: TSphere\n   Top = 120\n  end\n end\nend\n",
       "Top"},
      {"object SceneRoot: TSceneRoot\n object S: TGLStage\n  object C: TGLCamera\n   TargetObject = Nowhere\n  end\n "
       "end\nend\n",
       "Nowhere"},
      {"object SceneRoot: TSceneRoot\n object S: TGLStage\n  object D: TSphere\n   Position.Coordinates = {0000803F}\n "
       " "
       "end\n end\nend\n",
       "Coordinates"},
  };
  for (const Case& c : cases) {
    TSceneRoot root(nullptr);
    try {
      ReadComponentText(root, c.text, "bad.kxf");
      // ADD_FAILURE lets the loop continue, so the remaining cases are still tried.
      ADD_FAILURE() << "no exception: " << c.expected;
    } catch (const Exception& e) {
      // Each message names both the offending token and the place where it was found.
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("bad.kxf, line"), std::string::npos) << e.what();
    }
  }
}

TEST(SceneStream, EveryShapeOfTheObjectsModuleCanBeNamed) {
  // In the order the module registers them.
  const char* const names[] = {"TSphere", "TCube",         "TFrustrum",  "TCylinder", "TCone",   "TTorus",
                               "TTeapot", "TDodecahedron", "TDisk",      "TPlane",    "TSprite", "TDummyCube",
                               "TLines",  "TAnnulus",      "TArrowLine", "TPolygon"};
  for (const char* name : names) {
    TSceneRoot root(nullptr);
    ReadComponentText(root,
                      std::string("object SceneRoot: TSceneRoot\n  object Stage: TGLStage\n    object Shape: ") + name +
                          "\n    end\n  end\nend\n",
                      "shape.kxf");
    TComponent* shape = root.FindComponent("Shape");
    ASSERT_NE(shape, nullptr) << name;
    // The class that was created carries the exact name that was requested.
    EXPECT_EQ(shape->ClassName(), name);
    EXPECT_EQ(As<TGLBaseSceneObject>(shape)->Parent(), root.Find<TGLStage>("Stage")->Objects()) << name;
  }
}

// Values a class writes only when they differ from what a new object
// holds: written only then, and read back the same.
TEST(SceneStream, ValuesAtTheirDefaultsAreLeftOutAndOthersReadBackTheSame) {
  struct Case {
    // The object's own text. The helper closes it and, when inScene is true, wraps it in a stage.
    const char* object;  // inside the scene, or beside it
    bool inScene;
    const char* property;
    bool written;
  };
  const Case cases[] = {
      {"object Line: TLines\n", true, "LineWidth", false},
      {"object Line: TLines\n LineWidth = 2\n", true, "LineWidth", true},
      {"object Line: TLines\n", true, "NodeSize", false},
      {"object Line: TLines\n NodeSize = 3\n", true, "NodeSize", true},
      {"object Eye: TGLCamera\n", true, "SceneScale", false},
      {"object Eye: TGLCamera\n SceneScale = 2\n", true, "SceneScale", true},
      {"object Ball: TSphere\n", true, "ImageClassName", false},
      {"object Ball: TSphere\n Material.Texture.ImageClassName = 'TGLBlankImage'\n", true, "ImageClassName", true},
      {"object Full: TGLFullScreenViewer\n", false, "Buffer.FogEnvironment.FogStart", false},
      {"object Full: TGLFullScreenViewer\n Buffer.FogEnvironment.FogStart = 5\n", false,
       "Buffer.FogEnvironment.FogStart", true},
      {"object Full: TGLFullScreenViewer\n", false, "Width", false},
      {"object Full: TGLFullScreenViewer\n Width = 256\n Height = 256\n", false, "Width", true},
      {"object Full: TGLFullScreenViewer\n Width = 256\n Height = 256\n", false, "Height", true},
  };
  // Registering the class makes TGLFullScreenViewer available to the reader.
  RegisterClasses({&TGLFullScreenViewer::StaticClass()});  // links its module in
  for (const Case& c : cases) {
    // A full-screen viewer is not a scene node, so it is placed directly under the root.
    const std::string text = std::string("object SceneRoot: TSceneRoot\n") +
                             (c.inScene ? std::string(" object Stage: TGLStage\n") + c.object + " end\n end\n"
                                        : std::string(c.object) + " end\n") +
                             "end\n";
    TSceneRoot root(nullptr);
    ReadComponentText(root, text, "values.kxf");
    const std::string written = WriteComponentText(root);
    // The search includes " = ", so only an assignment counts, not a name that merely appears
    // inside a longer path.
    EXPECT_EQ(written.find(std::string(c.property) + " = ") != std::string::npos, c.written) << c.object << written;
    TSceneRoot copy(nullptr);
    ReadComponentText(copy, written, "written.kxf");
    // Whether a value is written or left out, it must read back to the same text.
    EXPECT_EQ(WriteComponentText(copy), written) << c.object;
  }
}

TEST(SceneStream, ALineNodeWritesItsColourOnlyWhenSetApart) {
  // A red line whose second node is green and whose third is blue, the
  // colour a new line's nodes have.
  constexpr char kText[] = R"(object SceneRoot: TSceneRoot
  object Stage: TGLStage
    object Line: TLines
      NodeColor.Color = {0000803F00000000000000000000803F}
      Nodes = <
        item
          X = 1
        end
        item
          X = 2
          Color.Color = {000000000000803F000000000000803F}
        end
        item
          X = 3
          Color.Color = {00000000000000000000803F0000803F}
        end>
    end
  end
end
)";
  const std::vector<TColorVector> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  // The helper collects the colour of each node as read.
  auto nodeColours = [](TSceneRoot& root) {
    std::vector<TColorVector> result;
    TGLLinesNodes* nodes = root.Find<TLines>("Line")->Nodes();
    for (int i = 0; i < nodes->Count(); ++i) result.push_back(nodes->LinesNode(i)->Color()->Color());
    return result;
  };
  TSceneRoot root(nullptr);
  ReadComponentText(root, kText, "line.kxf");
  // The first node had no colour of its own and took the line's red.
  ASSERT_EQ(nodeColours(root), colours);
  const std::string written = WriteComponentText(root);
  // Node colours are the lines that begin with it.
  size_t nodeColourValues = 0;
  // Node colours are written inside items, so their lines begin with spaces. The line's own
  // "NodeColor.Color" is preceded by a letter and is not counted.
  for (size_t at = written.find("Color.Color"); at != std::string::npos; at = written.find("Color.Color", at + 1))
    nodeColourValues += written[at - 1] == ' ';
  // Red and green differ from the default blue and are written. The third node's blue is left out.
  EXPECT_EQ(nodeColourValues, 2u) << "the two set apart\n" << written;
  TSceneRoot copy(nullptr);
  ReadComponentText(copy, written, "written.kxf");
  // The node that was left out reads back with the default blue, so all three colours survive.
  EXPECT_EQ(nodeColours(copy), colours);
  EXPECT_EQ(WriteComponentText(copy), written);
}

TEST(SceneStream, AMaterialLeavesOutWhatTheLibraryEntryItNamesDrawsInItsPlace) {
  // The ball's own settings, written as long as no library entry draws in
  // their place; face culling and options are the material's own always.
  constexpr char kOwnSettings[] = R"(      Material.BackProperties.Shininess = 5
      Material.FrontProperties.Emission.Color = {0000803F0000003F000000000000803F}
      Material.BlendingMode = bmAdditive
      Material.MaterialOptions = [moNoLighting]
      Material.Texture.ImageClassName = 'TGLBlankImage'
      Material.FaceCulling = fcCull
)";
  struct Case {
    const char* reference;  // the ball's material's library and entry name
    bool resolved;
  };
  // Only the last case names both a library and an entry that exists in it. The others leave the
  // material unresolved: no reference, a library with no name, a name with no library, or an entry
  // missing from the library.
  const Case cases[] = {
      {"", false},
      {"      Material.MaterialLibrary = Lib\n", false},
      {"      Material.LibMaterialName = 'Gold'\n", false},
      {"      Material.MaterialLibrary = Lib\n      Material.LibMaterialName = 'Silver'\n", false},
      {"      Material.MaterialLibrary = Lib\n      Material.LibMaterialName = 'Gold'\n", true},
  };
  const char* const ownProperties[] = {"Material.BackProperties", "Material.FrontProperties", "Material.BlendingMode",
                                       "Material.Texture"};
  const char* const alwaysWritten[] = {"Material.MaterialOptions", "Material.FaceCulling"};
  // The ball's lines only: the library's entry writes a material of its own.
  auto ball = [](const std::string& text) {
    const size_t from = text.find("object Ball");
    return text.substr(from, text.find("object Lib") - from);
  };
  constexpr char kHead[] = R"(object SceneRoot: TSceneRoot
  object Stage: TGLStage
    object Ball: TSphere
)";
  constexpr char kTail[] = R"(    end
  end
  object Lib: TGLMaterialLibrary
    Materials = <
      item
        Name = 'Gold'
        Material.FrontProperties.Diffuse.Color = {0000803F0000803F000000000000803F}
      end>
  end
end
)";
  for (const Case& c : cases) {
    const std::string text = std::string(kHead) + kOwnSettings + c.reference + kTail;
    TSceneRoot root(nullptr);
    ReadComponentText(root, text, "material.kxf");
    // Lib comes after the ball in the text, and the reference still resolves when both parts are
    // valid.
    ASSERT_EQ(root.Find<TSphere>("Ball")->Material()->LibMaterial() != nullptr, c.resolved) << c.reference;
    const std::string written = WriteComponentText(root);
    for (const char* property : ownProperties)
      EXPECT_EQ(ball(written).find(property) != std::string::npos, !c.resolved) << property << "\n" << written;
    for (const char* property : alwaysWritten)
      EXPECT_NE(ball(written).find(property), std::string::npos) << property << "\n" << written;
    TSceneRoot copy(nullptr);
    ReadComponentText(copy, written, "written.kxf");
    // Reading back keeps the resolved or unresolved state of the reference.
    EXPECT_EQ(copy.Find<TSphere>("Ball")->Material()->LibMaterial() != nullptr, c.resolved) << c.reference;
    EXPECT_EQ(WriteComponentText(copy), written) << c.reference;
  }
}

// Fog -------------------------------------------------------------------------------------

class Fog : public SceneRecorderTest {
 protected:
  Fog() : owner_(nullptr), buffer_(&owner_) {
    // The context is created at construction and the recorder cleared, so each test sees only fog
    // calls.
    buffer_.CreateRC(nullptr, false);
    recorder.Clear();
  }
  TComponent owner_;
  TGLStageBuffer buffer_;
};

TEST_F(Fog, SettingsAreSentOnceAfterTheyChanged) {
  TGLFogEnvironment* fog = buffer_.FogEnvironment();
  EXPECT_TRUE(fog->IsAtDefaultValues());
  // An environment still at its defaults sends nothing at all.
  fog->ApplyFog();  // a fresh environment sends nothing
  EXPECT_TRUE(recorder.Calls().empty());
  TGLColor colour(nullptr, {0.5f, 0.5f, 0.5f, 0.02f});
  fog->SetFogColor(&colour);
  // These two changes are enough to move the environment off its defaults.
  fog->SetFogMode(fmExp);
  EXPECT_FALSE(fog->IsAtDefaultValues());
  fog->ApplyFog();
  // The glFogf values are 0.02, then 10 and 1000, the two of which were not changed.
  EXPECT_EQ(recorder.CallsTo("glFogi"), std::vector<std::string>{"glFogi(2917,2048)"});  // GL_EXP
  EXPECT_EQ(recorder.CallsTo("glFogf"),
            (std::vector<std::string>{"glFogf(2914,0.02)", "glFogf(2915,10)", "glFogf(2916,1000)"}));
  recorder.Clear();
  // Once the settings have been sent, another ApplyFog with no change sends nothing.
  fog->ApplyFog();
  EXPECT_TRUE(recorder.Calls().empty());
  // A null colour is ignored and does not mark the environment as changed.
  fog->SetFogColor(nullptr);  // ignored
  EXPECT_FALSE(fog->Changed());
}

TEST(VSync, TheSwapIntervalIsSetOnlyWhenItDiffers) {
  TGLRecorder recorder;
  GLCaps.WGL_EXT_swap_control = true;
  // Each SetupVSync reads the current interval once. The queued answers are 1, then 0, then 0.
  recorder.QueueResult("wglGetSwapIntervalEXT", 1);
  // The current interval is 1 and no-sync is wanted, so the interval is set to 0.
  SetupVSync(vsmNoSync);
  recorder.QueueResult("wglGetSwapIntervalEXT", 0);
  // The interval is already 0, so nothing is written.
  SetupVSync(vsmNoSync);
  recorder.QueueResult("wglGetSwapIntervalEXT", 0);
  // Sync is wanted while the interval reads 0, so it is set to 1.
  SetupVSync(vsmSync);
  EXPECT_EQ(recorder.CallsTo("wglSwapIntervalEXT"),
            (std::vector<std::string>{"wglSwapIntervalEXT(0)", "wglSwapIntervalEXT(1)"}));
  // Without the extension SetupVSync makes no calls, not even the query.
  GLCaps.WGL_EXT_swap_control = false;
  recorder.Clear();
  SetupVSync(vsmSync);
  EXPECT_TRUE(recorder.Calls().empty());
}

}  // namespace
