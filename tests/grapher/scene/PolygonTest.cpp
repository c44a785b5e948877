// Coordinate nodes and the polygon through the recorder: notifications,
// normals, and what is fed to the tessellator in which order.
#include "SceneFixture.h"
#include "scene/GLObjectsPolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace kx;

namespace {

// A node that counts the changes its collection reports.
class TCountingNode : public TGLBaseSceneObject {
 public:
  using TGLBaseSceneObject::TGLBaseSceneObject;
  void NotifyChange(TObject* sender) override {
    ++changes;
    TGLBaseSceneObject::NotifyChange(sender);
  }
  int changes = 0;
};

class Polygons : public NodeBuildTest {
 protected:
  Polygons() { recorder.SetDefaultResult("gluNewTess", 0x2000); }
  // The calls feeding a vertex to the tessellator.
  static std::vector<std::string> Fed(const std::vector<std::string>& calls) { return Only(calls, "gluTessVertex"); }
};

TEST_F(Polygons, NodesNotifyTheirOwnerOnceAnUpdateEnds) {
  TCountingNode owner(&owner_);
  TGLNodes nodes(&owner);
  TGLNode* node = nodes.AddNode(1, 2.5f, -3);
  EXPECT_EQ(node->DisplayName(), "1.0000; 2.5000; -3.0000");
  owner.changes = 0;
  node->SetX(4);
  EXPECT_EQ(owner.changes, 1);
  nodes.BeginUpdate();
  node->SetX(5);
  node->SetY(6);
  EXPECT_EQ(owner.changes, 1);
  nodes.EndUpdate();
  EXPECT_EQ(owner.changes, 2);
  nodes.AddNode(0, 0, 0);
  EXPECT_EQ(nodes.Normal(), (TAffineVector{0, 0, 0})) << "two nodes have no plane";
  nodes.AddNode(1, 0, 0);
  const TAffineVector normal = nodes.Normal();  // of (5, 6, -3), (0, 0, 0), (1, 0, 0)
  EXPECT_NEAR(VectorLength(normal), 1, 1e-6f);
}

// GLU may read the locations it was given at any time until the polygon
// ends: these stand in for it and read them only then.
struct FedVertex {
  const GLdouble* location;
  void* data;
};
std::vector<FedVertex> FedVertices;
// Each polygon's locations and vertex data, read as it ends.
std::vector<TAffineVector> ReadAtTheEnd, DataAtTheEnd;
void APIENTRY KeepVertex(GLUtesselator*, GLdouble* location, GLvoid* data) {
  TGLRecorder::current_->Record("gluTessVertex", "");
  FedVertices.push_back({location, data});
}
void APIENTRY ReadLocationsAtTheEnd(GLUtesselator*) {
  TGLRecorder::current_->Record("gluTessEndPolygon", "");
  for (size_t i = ReadAtTheEnd.size(); i < FedVertices.size(); ++i) {
    const GLdouble* v = FedVertices[i].location;
    const auto* data = static_cast<const float*>(FedVertices[i].data);
    ReadAtTheEnd.push_back({float(v[0]), float(v[1]), float(v[2])});
    DataAtTheEnd.push_back({data[0], data[1], data[2]});
  }
}

class FedPolygons : public Polygons {
 protected:
  FedPolygons() {
    GL.gluTessVertex = &KeepVertex;
    GL.gluTessEndPolygon = &ReadLocationsAtTheEnd;
  }
  std::vector<std::string> BuildFed(TPolygon& polygon) {
    FedVertices.clear();
    ReadAtTheEnd.clear();
    DataAtTheEnd.clear();
    return Build(polygon);
  }
};

TEST_F(FedPolygons, ASquareIsFedInOrderOnTopAndReversedBelow) {
  TPolygon polygon(&owner_);
  const TAffineVector corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (const TAffineVector& p : corners) polygon.Nodes()->AddNode(p[0], p[1], p[2]);
  const std::vector<std::string> calls = BuildFed(polygon);
  EXPECT_EQ(Count(calls, "gluNewTess"), 2);
  EXPECT_EQ(Count(calls, "gluDeleteTess"), 2);
  EXPECT_EQ(Count(calls, "gluTessCallback"), 10);
  const std::vector<std::string> normals = recorder.CallsTo("gluTessNormal");
  ASSERT_EQ(normals.size(), 2u);
  EXPECT_EQ(normals[0].substr(normals[0].find(',')), ",0,0,1)");
  EXPECT_EQ(normals[1].substr(normals[1].find(',')), ",-0,-0,-1)") << "the bottom's normal is negated";
  // The top from the first node to the last, the bottom from the last to
  // the first: each vertex's data is its node's own coordinates, and its
  // location still holds them when the polygon ends.
  ASSERT_EQ(FedVertices.size(), 8u);
  ASSERT_EQ(ReadAtTheEnd.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    const int node = i < 4 ? i : 7 - i;
    EXPECT_EQ(FedVertices[i].data, polygon.Nodes()->Node(node)->AsAddress()) << "vertex " << i;
    EXPECT_EQ(ReadAtTheEnd[i], corners[node]) << "vertex " << i;
  }

  polygon.SetParts({ppBottom});
  BuildFed(polygon);
  ASSERT_EQ(FedVertices.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(FedVertices[i].data, polygon.Nodes()->Node(3 - i)->AsAddress()) << "vertex " << i;
}

TEST_F(FedPolygons, SplinePointsAreFedFromTheirOwnStorageThatLastsThePolygon) {
  TPolygon polygon(&owner_);
  for (const TAffineVector& p : {TAffineVector{0, 0, 0}, {2, 0, 0}, {2, 2, 0}})
    polygon.Nodes()->AddNode(p[0], p[1], p[2]);
  polygon.SetSplineMode(lsmCubicSpline);
  polygon.SetDivision(4);
  polygon.SetParts({ppTop});
  BuildFed(polygon);
  ASSERT_EQ(FedVertices.size(), 9u);
  ASSERT_EQ(ReadAtTheEnd.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(ReadAtTheEnd[i], DataAtTheEnd[i]) << "point " << i;
  // The spline passes through the nodes.
  for (const auto& [point, node] : {std::pair{0, TAffineVector{0, 0, 0}}, std::pair{4, TAffineVector{2, 0, 0}},
                                    std::pair{8, TAffineVector{2, 2, 0}}})
    EXPECT_LT(VectorDistance(ReadAtTheEnd[point], node), 1e-5f) << "point " << point;
}

TEST_F(Polygons, DegenerateOutlinesAndSplines) {
  TPolygon polygon(&owner_);
  polygon.Nodes()->AddNode(0, 0, 0);
  polygon.Nodes()->AddNode(1, 0, 0);
  EXPECT_EQ(Count(Build(polygon), "gluNewTess"), 0) << "two nodes draw nothing";
  polygon.Nodes()->AddNode(2, 0, 0);  // collinear: no normal
  std::vector<std::string> calls = Build(polygon);
  EXPECT_EQ(Count(calls, "gluNewTess"), 2);
  EXPECT_EQ(Count(calls, "gluTessNormal"), 0);
  EXPECT_EQ(Count(calls, "glNormal3fv"), 0);

  polygon.SetDivision(0);
  EXPECT_EQ(polygon.Division(), 1);
  polygon.SetDivision(4);
  EXPECT_EQ(Fed(Build(polygon)).size(), 6u) << "lines: the division is ignored";
  polygon.SetSplineMode(lsmCubicSpline);
  polygon.SetParts({ppTop});
  EXPECT_EQ(Fed(Build(polygon)).size(), 9u) << "(3 - 1) x 4 + 1 spline points";
}

TEST_F(Polygons, ADivisionBeyondTheCapIsCapped) {
  TPolygon polygon(&owner_);
  for (float x : {0.0f, 1.0f, 2.0f}) polygon.Nodes()->AddNode(x, x * x, 0);
  polygon.SetSplineMode(lsmCubicSpline);
  polygon.SetParts({ppTop});
  for (int division : {kMaxLineDivision, kMaxLineDivision + 1, std::numeric_limits<int>::max()}) {
    polygon.SetDivision(division);
    EXPECT_EQ(polygon.Division(), std::min(division, kMaxLineDivision)) << division;
    EXPECT_EQ(Fed(Build(polygon)).size(), 2u * kMaxLineDivision + 1) << division;
  }
}

}  // namespace
