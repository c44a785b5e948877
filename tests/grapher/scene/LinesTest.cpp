// Lines through the recorder: straight and splined strips, node colours
// and markers.
#include "SceneFixture.h"
#include "scene/GLObjectsLines.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace kx;

namespace {

// A line whose structure flag a test may read and clear.
class TProbeLines : public TLines {
 public:
  using TGLBaseSceneObject::ClearStructureFlag;
  using TLines::TLines;
};

// Each Build records a fresh list of calls for line_, so a test may change the line and build
// again within the same test.
class Lines : public NodeBuildTest {
 protected:
  Lines() : line_(new TProbeLines(&owner_)) {}
  std::vector<std::string> Build() { return NodeBuildTest::Build(*line_); }
  TProbeLines* line_;
};

// A single node has no segment to draw, and the markers are skipped as well, so the recorder stays
// empty.
TEST_F(Lines, OneNodeDrawsNothingNotEvenItsMarker) {
  line_->Nodes()->AddNode(1, 2, 3);
  EXPECT_TRUE(Build().empty());
}

// The nodes lie on y = x * x. Invisible node markers leave only the strip's own vertices, and
// without a colour option no glColor4fv is issued.
TEST_F(Lines, AStraightOrSplinedStripThroughTheNodes) {
  for (float x : {0.0f, 1.0f, 2.0f}) line_->Nodes()->AddNode(x, x * x, 0);
  line_->SetNodesAspect(lnaInvisible);
  std::vector<std::string> calls = Build();
  EXPECT_EQ(Only(calls, "glVertex3f"), (std::vector<std::string>{"(0,0,0)", "(1,1,0)", "(2,4,0)"}));
  EXPECT_EQ(Only(calls, "glColor4fv").size(), 0u);

  line_->SetSplineMode(lsmCubicSpline);
  calls = Build();
  const std::vector<std::string> vertices = Only(calls, "glVertex3f");
  // 21 vertices are two segments of 10 divisions each, plus the end point. The cap test below
  // checks the same form, 2 times the division plus 1.
  ASSERT_EQ(vertices.size(), 21u);
  EXPECT_EQ(vertices.back(), "(2,4,0)") << "the last at parameter 2: the third node";
  // A division of 0 is raised to 1. With one division, a spline issues only the nodes themselves,
  // so the strip is straight.
  line_->SetDivision(0);
  EXPECT_EQ(line_->Division(), 1);
  EXPECT_EQ(Only(Build(), "glVertex3f").size(), 3u) << "one division: straight even when splined";

  // With this option each node issues its own colour before its vertex, which gives one glColor4fv
  // per node.
  line_->SetOptions({loUseNodeColorForLines});
  EXPECT_EQ(Only(Build(), "glColor4fv").size(), 3u);
}

// New nodes take the line's node colour. Once b is given its own colour, changing the line's node
// colour reaches only a.
TEST_F(Lines, NodesFollowTheNodeColourUntilSetApart) {
  TGLLinesNode* a = static_cast<TGLLinesNode*>(line_->Nodes()->AddNode(0, 0, 0));
  TGLLinesNode* b = static_cast<TGLLinesNode*>(line_->Nodes()->AddNode(1, 0, 0));
  EXPECT_EQ(a->Color()->Color(), (TColorVector{0, 0, 1, 1})) << "blue, the line's node colour";
  b->Color()->SetColorVector({0, 1, 0, 1});
  TGLColor red(nullptr, {1, 0, 0, 1});
  line_->SetNodeColor(&red);
  EXPECT_EQ(a->Color()->Color(), (TColorVector{1, 0, 0, 1}));
  EXPECT_EQ(b->Color()->Color(), (TColorVector{0, 1, 0, 1})) << "set apart: stays green";

  // The flag is cleared first, so the check sees only the change made by SetX inside the update.
  line_->ClearStructureFlag();
  line_->Nodes()->BeginUpdate();
  a->SetX(5);
  EXPECT_TRUE(line_->Changes().Contains(ocStructure)) << "a line's nodes rebuild it even inside an update";
  line_->Nodes()->EndUpdate();

  // A negative node size is raised to 1.
  line_->SetNodeSize(-2);
  EXPECT_EQ(line_->NodeSize(), 1);
  EXPECT_EQ(line_->AxisAlignedDimensions(), (TVector{5, 0, 0, 0}));

  // A node collection whose owner is not a line refuses to add a node and throws EInvalidCast.
  TComponent notALine(nullptr);
  TGLNodes foreign(&notALine, TCollection::ItemsOf<TGLLinesNode>());
  EXPECT_THROW(foreign.Add(), EInvalidCast);
}

TEST_F(Lines, EachNodeGetsItsMarker) {
  line_->Nodes()->AddNode(0, 0, 0);
  line_->Nodes()->AddNode(1, 0, 0);
  line_->SetNodesAspect(lnaCube);
  std::vector<std::string> calls = Build();
  EXPECT_EQ(Only(calls, "glPushAttrib"), (std::vector<std::string>{"(24645)", "(8192)", "(24645)", "(24645)"}))
      << "the line style, then the markers' bracket around two wireframes";
  // There is one translation per node, to that node's position.
  EXPECT_EQ(Only(calls, "glTranslatef"), (std::vector<std::string>{"(0,0,0)", "(1,0,0)"}));
  line_->SetNodesAspect(lnaDodecahedron);
  line_->SetNodeSize(2);
  calls = Build();
  // Each dodecahedron issues 12 glBegin calls, so two nodes give 24, plus 1 for the strip. Each
  // node scales by the node size and then by 0.3.
  EXPECT_EQ(Only(calls, "glBegin").size(), 1u + 2 * 12) << "the strip and two dodecahedra";
  EXPECT_EQ(Only(calls, "glScalef"),
            (std::vector<std::string>{"(2,2,2)", "(0.3,0.3,0.3)", "(2,2,2)", "(0.3,0.3,0.3)"}));
}

// Both Assign and SetNodes copy the coordinates and colour of every node. Only Assign is checked
// for carrying over the node colour.
TEST_F(Lines, ACopyKeepsEveryNodeWhereItIsAndFollowsItsNodeColour) {
  TGLColor red(nullptr, {1, 0, 0, 1}), yellow(nullptr, {1, 1, 0, 1});
  line_->SetNodeColor(&red);
  for (float x : {1.0f, 4.0f, 7.0f}) line_->Nodes()->AddNode(x, x + 1, x + 2);
  line_->Nodes()->LinesNode(1)->Color()->SetColorVector({0, 1, 0, 1});  // set apart: green

  TLines assigned(&owner_), nodesOnly(&owner_);
  assigned.Assign(line_);
  nodesOnly.SetNodes(line_->Nodes());
  for (TLines* copy : {&assigned, &nodesOnly}) {
    ASSERT_EQ(copy->Nodes()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(copy->Nodes()->Node(i)->Coords(), line_->Nodes()->Node(i)->Coords()) << i;
      EXPECT_EQ(copy->Nodes()->LinesNode(i)->Color()->Color(), line_->Nodes()->LinesNode(i)->Color()->Color()) << i;
    }
  }
  EXPECT_EQ(assigned.NodeColor()->Color(), red.Color());

  // The copied nodes that followed red follow the copy's node colour on.
  assigned.SetNodeColor(&yellow);
  // Node 1 was set apart as green, so only nodes 0 and 2 turn yellow.
  EXPECT_EQ(assigned.Nodes()->LinesNode(0)->Color()->Color(), yellow.Color());
  EXPECT_EQ(assigned.Nodes()->LinesNode(1)->Color()->Color(), (TColorVector{0, 1, 0, 1}));
  EXPECT_EQ(assigned.Nodes()->LinesNode(2)->Color()->Color(), yellow.Color());
}

TEST_F(Lines, ADivisionBeyondTheCapIsCapped) {
  for (float x : {0.0f, 1.0f, 2.0f}) line_->Nodes()->AddNode(x, x * x, 0);
  line_->SetNodesAspect(lnaInvisible);
  line_->SetSplineMode(lsmCubicSpline);
  // The largest int is lowered to kMaxLineDivision. Two spline segments then give twice the cap
  // plus one vertices.
  line_->SetDivision(std::numeric_limits<int>::max());
  ASSERT_EQ(line_->Division(), kMaxLineDivision);
  EXPECT_EQ(Only(Build(), "glVertex3f").size(), 2u * kMaxLineDivision + 1);
}

}  // namespace
