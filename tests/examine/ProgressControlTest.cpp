// The progress bar on the UI host's engine, without a window: the percent
// reaches the page as the element's "OnProgress" event, and the bar draws
// its track, its fill up to the percent and the shine within the fill.
#include <gtest/gtest.h>

#include "examine/ProgressControl.h"
#include "suite/skinhost/Element.h"
#include "suite/skinhost/Layout.h"
#include "suite/skinhost/Painter.h"
#include "suite/skinhost/Root.h"
#include "tests/skinhost/FakeRenderer.h"
#include "tests/skinhost/RecordingSink.h"

namespace velamen {
namespace {

using skinhost::Element;

LONG __stdcall DoubleScale(LONG units) { return units * 2; }

class ProgressControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(skinhost::CreateEngineObject(CLSID_SkinRoot, IID_ISkinRoot, root_.PutVoid()), S_OK);
    ASSERT_EQ(root_->CreateElement(L"container", 0, top_.Put()), S_OK);
    ASSERT_EQ(top_->CreateChild(L"custom", 7, bar_.Put()), S_OK);
    bar_->SetRect(0, 0, 400, 8, kAnchorLeft | kAnchorTop);
    ASSERT_EQ(top_->Advise(&sink_, &cookie_), S_OK);
  }
  void TearDown() override { top_->Unadvise(cookie_); }

  void Layout() { skinhost::LayoutTree(*Element::From(top_.Get()), 400, 40); }
  std::vector<WPARAM> Progress() const {
    std::vector<WPARAM> percents;
    for (const auto& heard : sink_.heard) {
      if (heard.name == kProgressEvent) percents.push_back(heard.wParam);
    }
    return percents;
  }

  ComPtr<ISkinRoot> root_;
  ComPtr<ISkinElement> top_;
  ComPtr<ISkinElement> bar_;
  skinhost::test::RecordingSink sink_;
  DWORD cookie_ = 0;
};

TEST_F(ProgressControlTest, ThePercentReachesThePageAsTheElementsEvent) {
  CProgressControl control(&DoubleScale);
  ComPtr<ISkinElement> notCustom;
  top_->CreateChild(L"label", 8, notCustom.Put());
  EXPECT_FALSE(control.Attach(notCustom.Get()));
  ASSERT_TRUE(control.Attach(bar_.Get()));
  control.SetTotal(4);
  control.Start(50);
  control.SetStep(2);
  control.SetPercent(25);
  control.SetPercent(100);
  EXPECT_EQ(Progress(), (std::vector<WPARAM>{25, 100}));
  EXPECT_EQ(control.GetPercent(), 100);

  control.Stop(false);
  EXPECT_FALSE(bar_->HasStyle(kSkinStyleVisible));
  control.Stop(true);
  EXPECT_TRUE(bar_->HasStyle(kSkinStyleVisible));
}

TEST_F(ProgressControlTest, TheFillIsClippedToThePercentAndTheShineLiesWithinIt) {
  skinhost::ResourceStore store;
  store.AddImage(kProgressBackgroundImage, ScopedBitmap(::CreateBitmap(20, 8, 1, 32, nullptr)), 20, 8, RECT{});
  store.AddImage(kProgressForegroundImage, ScopedBitmap(::CreateBitmap(20, 8, 1, 32, nullptr)), 20, 8, RECT{});
  CProgressControl control(nullptr);
  ASSERT_TRUE(control.Attach(bar_.Get()));
  Layout();
  control.SetTotal(1);
  control.Start(50);
  control.SetPercent(30);  // 120 of 400 pixels
  for (int i = 0; i < 20; ++i) control.OnTimer(1);  // the shine's ticks: 3 pixels each

  skinhost::test::FakeRenderer renderer;
  skinhost::PaintTree(*Element::From(top_.Get()), renderer, store, nullptr);
  const auto images = renderer.Of(L"image");
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].rect.right, 400);  // the track, whole
  EXPECT_EQ(images[1].rect.right, 400);  // the fill, drawn whole...
  ASSERT_FALSE(renderer.clips.empty());
  EXPECT_EQ(renderer.clips.back().right, 120);  // ...and clipped to the percent
  const auto shine = renderer.Of(L"fill");
  ASSERT_FALSE(shine.empty());
  EXPECT_EQ(shine.back().rect.right, 60);  // the band ends where the shine has got to
  EXPECT_EQ(renderer.depth, 0);
}

}  // namespace
}  // namespace velamen
