/*
 * Checks text layout, the painting of an element tree, nine-slice images and the raster fills.
 * FakeRenderer records each call and makes every character 7 pixels wide and each line the font
 * size plus 4 high, so positions can be worked out by hand. The painting tests build a tree, lay
 * it out, paint into a fresh FakeRenderer and then read the recorded calls. The raster tests fill
 * a plain pixel array and read single pixels at y * width + x.
 */
#include <gtest/gtest.h>

#include "FakeRenderer.h"
#include "TestLayouts.h"
#include "suite/skinhost/Painter.h"
#include "suite/skinhost/Raster.h"
#include "suite/skinhost/TextLayout.h"

namespace velamen::skinhost {
namespace {

using test::BuildFromText;
using test::FakeRenderer;
using test::Find;

// Passed to LayoutText as its int-to-int function, so every value goes through unchanged.
int Identity(int n) { return n; }

ResourceStore StoreWithImages() {
  ResourceStore store;
  // Only the keys, sizes and grids matter here, since FakeRenderer records image draws without
  // reading the bitmaps. IDI_BUTTON's grid of 4 on each side makes it draw in nine pieces.
  store.AddImage(L"IDI_ICON", ScopedBitmap(::CreateBitmap(16, 16, 1, 32, nullptr)), 16, 16, RECT{});
  store.AddImage(L"IDI_BUTTON", ScopedBitmap(::CreateBitmap(30, 20, 1, 32, nullptr)), 30, 20, RECT{4, 4, 4, 4});
  TextStyle title;
  title.size = 18;
  title.color = 0xFF112233;
  store.AddStyle(L"title", title);
  return store;
}

TEST(TextLayoutTest, WrapsAtSpacesAndBetweenChineseCharacters) {
  FakeRenderer measure;
  TextStyle style;
  style.wrap = true;
  style.size = 10;  // line height 14 in the fake
  const TextBlock block = LayoutText(ParseMarkup(L"abc def 隐私清理"), style, 50, &Identity, measure);
  // "abc " (28) + "def " would be 56 > 50: break; "def " 28 + 隐 7 = 35, 私 42, 清 49, 理 56 > 50: break.
  ASSERT_EQ(block.pieces.size(), 3u);
  EXPECT_EQ(block.pieces[0].text, L"abc ");
  EXPECT_EQ(block.pieces[1].text, L"def 隐私清");
  EXPECT_EQ(block.pieces[1].y, 14);
  EXPECT_EQ(block.pieces[2].text, L"理");
  // Three lines of 14 each.
  EXPECT_EQ(block.height, 42);
}

TEST(TextLayoutTest, ClosingPunctuationNeverStartsALine) {
  FakeRenderer measure;
  TextStyle style;
  style.wrap = true;
  style.size = 10;
  // 隐私清理 fills 28 of 30; "。" would start the next line, so "理。" moves down together.
  const TextBlock block = LayoutText(ParseMarkup(L"隐私清理。完成"), style, 30, &Identity, measure);
  ASSERT_GE(block.pieces.size(), 2u);
  EXPECT_EQ(block.pieces[0].text, L"隐私清");
  EXPECT_EQ(block.pieces[1].text.substr(0, 2), L"理。");
}

TEST(TextLayoutTest, AlignsLinesAndKeepsExplicitBreaks) {
  FakeRenderer measure;
  TextStyle style;
  style.align = TextAlign::kRight;
  const TextBlock block = LayoutText(ParseMarkup(L"ab\nabcd"), style, 100, &Identity, measure);
  ASSERT_EQ(block.pieces.size(), 2u);
  // "ab" measures 14 and "abcd" measures 28, and right alignment ends each line at 100.
  EXPECT_EQ(block.pieces[0].x, 100 - 14);
  EXPECT_EQ(block.pieces[1].x, 100 - 28);
  EXPECT_GT(block.pieces[1].y, block.pieces[0].y);
}

TEST(TextLayoutTest, SingleLinesThatDoNotFitEndInAnEllipsis) {
  FakeRenderer measure;
  TextStyle style;
  const TextBlock cut = LayoutText(ParseMarkup(L"C:\\Users\\root\\AppData"), style, 70, &Identity, measure);
  ASSERT_EQ(cut.pieces.size(), 1u);
  EXPECT_EQ(cut.pieces[0].text, L"C:\\Users\\…");  // 9 characters and the ellipsis, 7 pixels each, fill the 70
  EXPECT_LE(cut.width, 70);
  const TextBlock fits = LayoutText(ParseMarkup(L"short"), style, 70, &Identity, measure);
  EXPECT_EQ(fits.pieces[0].text, L"short");
}

TEST(TextLayoutTest, RunsKeepTheirOwnLookOnOneLine) {
  FakeRenderer measure;
  TextStyle style;
  const TextBlock block = LayoutText(ParseMarkup(L"共[.]color=#FF6633;fsize=20[/.]12"), style, 0, &Identity, measure);
  ASSERT_EQ(block.pieces.size(), 2u);
  // The second run starts after the one character before it, 7 pixels in.
  EXPECT_EQ(block.pieces[1].x, 7);
  EXPECT_EQ(block.pieces[1].color, 0xFFFF6633u);
  EXPECT_EQ(block.pieces[1].font.pixels, 20);
  // Bottoms line up: the small piece sits lower.
  EXPECT_EQ(block.pieces[0].y + block.pieces[0].size.cy, block.pieces[1].y + block.pieces[1].size.cy);
}

TEST(PainterTest, DrawsTextsImagesAndSkipsHiddenElements) {
  ComPtr<Element> top = BuildFromText(LR"(
    <window size="300,200" background="#F4F7F5">
      <label id="1" pos="10,10,200,30" textstyle="title" text="IDS_HELLO"/>
      <image id="2" pos="10,50,32,32" image="IDI_ICON"/>
      <image id="3" pos="50,50,32,32" image="IDI_MISSING"/>
      <label id="4" pos="10,90,100,20" text="不可见" visible="0"/>
    </window>)");
  ResourceStore store = StoreWithImages();
  std::wstring error;
  XmlNode strings = ParseXml(L"<resources><string key=\"IDS_HELLO\">你好</string></resources>").root;
  ASSERT_TRUE(store.Merge(strings, L"", &error));
  LayoutTree(*top.Get(), 300, 200);
  FakeRenderer renderer;
  PaintTree(*top.Get(), renderer, store, nullptr);
  EXPECT_EQ(renderer.depth, 0);  // every clip pushed was popped
  const auto texts = renderer.Of(L"text");
  // Only the title is drawn, because the hidden label adds no text call.
  ASSERT_EQ(texts.size(), 1u);
  // The IDS_HELLO key resolves through the merged string resource.
  EXPECT_EQ(texts[0].text, L"你好");
  EXPECT_EQ(texts[0].color, 0xFF112233u);
  // The title style has size 18, so the line is 22 high. Centred in the 30 high label at 10, its
  // top is 14.
  EXPECT_EQ(texts[0].rect.top, 10 + (30 - 22) / 2);  // centred vertically
  const auto images = renderer.Of(L"image");
  // Of the two images, the one whose key is absent from the store draws nothing.
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].rect.left, 10);
  EXPECT_EQ(images[0].rect.right, 42);
  ASSERT_FALSE(renderer.Of(L"fill").empty());
  // The window background is the first fill.
  EXPECT_EQ(renderer.Of(L"fill")[0].color, 0xFFF4F7F5u);
}

TEST(PainterTest, ButtonStatesChangeHowTheImageIsDrawn) {
  ComPtr<Element> top = BuildFromText(LR"(
    <window size="300,200"><button id="1" pos="10,10,100,40" image="IDI_BUTTON" text="确定"/></window>)");
  ResourceStore store = StoreWithImages();
  LayoutTree(*top.Get(), 300, 200);
  Element* button = Find(*top.Get(), 1);
  // Each paint uses a new renderer, so front() is the button image for the current state alone.
  auto firstImage = [&] {
    FakeRenderer renderer;
    PaintTree(*top.Get(), renderer, store, nullptr);
    return renderer.Of(L"image").front();
  };
  const BYTE normal = firstImage().alpha;
  button->hover = true;
  const BYTE hover = firstImage().alpha;
  // Pressed is set while hover stays true.
  button->pressed = true;
  const LONG pressedTop = firstImage().rect.top;
  button->hover = button->pressed = false;
  // The flags to add come first, so this disables the button.
  button->ModifyStyle(kSkinStyleDisabled, 0);
  const BYTE disabled = firstImage().alpha;
  EXPECT_GT(hover, normal);
  // Pressing moves the image down 1 pixel from the button's top of 10.
  EXPECT_EQ(pressedTop, 11);
  EXPECT_LT(disabled, normal);
}

TEST(PainterTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  FakeRenderer renderer;
  const SkinImage image{nullptr, 30, 20, RECT{4, 4, 4, 4}};
  // The 30 x 20 image with a 4 pixel border is drawn from its whole source into 100 x 40.
  DrawSkinImage(renderer, image, RECT{0, 0, 30, 20}, RECT{0, 0, 100, 40}, 255);
  const auto pieces = renderer.Of(L"image");
  // The pieces come row by row, so 0 is the top-left corner, 4 the middle and 8 the bottom-right
  // corner.
  ASSERT_EQ(pieces.size(), 9u);
  EXPECT_EQ(pieces[0].rect.right, 4);     // top-left corner keeps its size
  EXPECT_EQ(pieces[4].rect.left, 4);      // the middle stretches
  EXPECT_EQ(pieces[4].rect.right, 96);
  // The middle's source spans 4 to 30 - 4 = 26, while its destination spans 4 to 100 - 4 = 96.
  EXPECT_EQ(pieces[4].source.right, 26);
  EXPECT_EQ(pieces[8].rect.bottom, 40);
}

TEST(RasterTest, RoundedRectanglesAreSmoothAndClipped) {
  std::vector<uint32_t> pixels(20 * 20, 0xFFFFFFFF);
  // The clip is the top half of the 20 x 20 array, rows 0 to 9.
  PixelBuffer buffer{pixels.data(), 20, 20, RECT{0, 0, 20, 10}};
  RasterFillRoundRect(buffer, RECT{0, 0, 20, 20}, 6, 0xFF000000);
  EXPECT_EQ(pixels[5 * 20 + 10], 0xFF000000u);   // inside
  EXPECT_EQ(pixels[0], 0xFFFFFFFFu);             // the very corner stays outside
  int partly = 0;  // pixels on the curve are blended, not all-or-nothing
  // Counts pixels in the top-left 6 x 6 corner whose blue byte is neither white's 255 nor black's
  // 0.
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) partly += (pixels[y * 20 + x] & 0xFF) > 0 && (pixels[y * 20 + x] & 0xFF) < 255;
  }
  EXPECT_GE(partly, 4);
  EXPECT_EQ(pixels[15 * 20 + 10], 0xFFFFFFFFu);  // below the clip
}

TEST(RasterTest, LargeShapesTouchOnlyWhatTheyCover) {
  std::vector<uint32_t> pixels(300 * 200, 0xFFFFFFFF);
  PixelBuffer buffer{pixels.data(), 300, 200, RECT{0, 0, 300, 200}};
  // A 1 pixel outline with radius 4 around the rectangle 10..290 by 10..190.
  RasterStrokeRoundRect(buffer, RECT{10, 10, 290, 190}, 4, 1, 0xFF000000);
  EXPECT_EQ(pixels[100 * 300 + 10], 0xFF000000u);   // the left edge
  EXPECT_EQ(pixels[10 * 300 + 150], 0xFF000000u);   // the top edge
  EXPECT_EQ(pixels[100 * 300 + 150], 0xFFFFFFFFu);  // the inside, untouched
  EXPECT_EQ(pixels[100 * 300 + 11], 0xFFFFFFFFu);
  EXPECT_NE(pixels[10 * 300 + 11], 0xFF000000u);    // the corner's curve, blended
  RasterFillRoundRect(buffer, RECT{0, 0, 300, 200}, 0, 0x80000000);  // half black over everything
  // Half-transparent black over white leaves 255 x (1 - 128/255) = 127, which is 0x7F per channel,
  // with full alpha.
  EXPECT_EQ(pixels[100 * 300 + 150], 0xFF7F7F7Fu);
  // Over the black outline, the pixel stays black.
  EXPECT_EQ(pixels[100 * 300 + 10], 0xFF000000u);
  RasterFillRoundRect(buffer, RECT{20, 20, 280, 180}, 8, 0xFF26AD5B);
  EXPECT_EQ(pixels[20 * 300 + 150], 0xFF26AD5Bu);   // the top row between the corners
  EXPECT_EQ(pixels[100 * 300 + 20], 0xFF26AD5Bu);   // the left column between the corners
  // Radius 8 rounds the corner off, so the corner pixel keeps the grey from the earlier fill.
  EXPECT_EQ(pixels[20 * 300 + 20], 0xFF7F7F7Fu);    // the very corner stays outside
}

}  // namespace
}  // namespace velamen::skinhost
