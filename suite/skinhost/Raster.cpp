/*
 * Draws anti-aliased shapes into a PixelBuffer. Each pixel gets a coverage, which is 0.5 minus the
 * signed distance from the pixel centre to the outline, and the colour is blended by that amount.
 * Every routine first narrows its area with Bounded. It then takes coverage from
 * RoundRectCoverage, SegmentDistance or an ellipse distance and passes it to Blend.
 */
#include "suite/skinhost/Raster.h"

#include <algorithm>
#include <cmath>

namespace velamen::skinhost {

namespace {

// Intersects r with the clip and with the buffer's 0..width, 0..height extent. An empty result has
// right <= left, and the loops over it then visit no pixel.
RECT Bounded(const PixelBuffer& b, RECT r) {
  r.left = std::max({r.left, b.clip.left, 0L});
  r.top = std::max({r.top, b.clip.top, 0L});
  r.right = std::min({r.right, b.clip.right, static_cast<LONG>(b.width)});
  r.bottom = std::min({r.bottom, b.clip.bottom, static_cast<LONG>(b.height)});
  return r;
}

// Straight source-over blending: a is the colour's alpha times coverage clamped to 0..1. Each
// channel becomes s*a + d*(1-a), and alpha becomes a + da*(1-a). Example: an opaque colour at
// coverage 0.5 puts each channel halfway between old and new. When a <= 0, dst is left as it was.
void Blend(uint32_t& dst, Argb color, double coverage) {
  const double a = ((color >> 24) & 0xFF) / 255.0 * std::clamp(coverage, 0.0, 1.0);
  if (a <= 0.0) return;
  auto mix = [&](int shift) {
    const double s = (color >> shift) & 0xFF;
    const double d = (dst >> shift) & 0xFF;
    return static_cast<uint32_t>(std::lround(s * a + d * (1.0 - a))) << shift;
  };
  const double da = ((dst >> 24) & 0xFF) / 255.0;
  const uint32_t alpha = static_cast<uint32_t>(std::lround((a + da * (1.0 - a)) * 255.0)) << 24;
  dst = alpha | mix(16) | mix(8) | mix(0);
}

// Coverage of the pixel whose centre is (px, py) by a rounded rectangle
// (float edges), from the signed distance to its outline.
double RoundRectCoverage(double px, double py, double l, double t, double r, double b, double radius) {
  // The radius is capped at half of each side, and (cx, cy) is the nearest point of the rectangle
  // shrunk by that radius. Only inside a corner square is the distance measured to the arc;
  // elsewhere it is the largest edge distance. Example: with the left edge at 0, centre x 0.5
  // gives full coverage and centre x -0.5 gives none.
  radius = std::min({radius, (r - l) / 2, (b - t) / 2});
  const double cx = std::clamp(px, l + radius, r - radius);
  const double cy = std::clamp(py, t + radius, b - radius);
  const double dx = px - cx, dy = py - cy;
  double distance;  // positive outside
  if (radius > 0 && (dx != 0 || dy != 0) && (px < l + radius || px > r - radius) && (py < t + radius || py > b - radius)) {
    distance = std::sqrt(dx * dx + dy * dy) - radius;
  } else {
    distance = std::max({l - px, px - r, t - py, py - b});
  }
  return std::clamp(0.5 - distance, 0.0, 1.0);
}

double SegmentDistance(double px, double py, POINT a, POINT b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double length2 = vx * vx + vy * vy;
  double t = length2 > 0 ? ((px - a.x) * vx + (py - a.y) * vy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double qx = a.x + t * vx - px, qy = a.y + t * vy - py;
  return std::sqrt(qx * qx + qy * qy);
}

}  // namespace

void RasterFillRoundRect(PixelBuffer& b, const RECT& rect, int radius, Argb color) {
  const RECT area = Bounded(b, rect);
  if (area.right <= area.left || area.bottom <= area.top) return;
  // Away from the corners every pixel is wholly inside: only the corner
  // squares need their coverage worked out. A window-sized fill is most of
  // a frame otherwise.
  const double effective = std::min({static_cast<double>(radius), (rect.right - rect.left) / 2.0, (rect.bottom - rect.top) / 2.0});
  // Example: a 100 by 40 rect at the origin with radius 8 gives corner 8. Rows 0-7 and 32-39 work
  // out x 0-7 and 92-99 and fill 8-91 directly; every other row is filled whole.
  const LONG corner = static_cast<LONG>(std::ceil(std::max(effective, 0.0)));
  for (LONG y = area.top; y < area.bottom; ++y) {
    uint32_t* row = b.pixels + static_cast<size_t>(y) * b.width;
    LONG solidFrom = area.left, solidTo = area.right;
    if (y < rect.top + corner || y >= rect.bottom - corner) {
      solidFrom = std::clamp(rect.left + corner, area.left, area.right);
      solidTo = std::clamp(rect.right - corner, solidFrom, area.right);
      for (LONG x = area.left; x < area.right; ++x) {
        if (x == solidFrom) x = solidTo;
        if (x >= area.right) break;
        Blend(row[x], color, RoundRectCoverage(x + 0.5, y + 0.5, rect.left, rect.top, rect.right, rect.bottom, radius));
      }
    }
    if ((color >> 24) == 0xFF) {
      std::fill(row + solidFrom, row + solidTo, color);  // what Blend gives at full coverage
    } else {
      for (LONG x = solidFrom; x < solidTo; ++x) Blend(row[x], color, 1.0);
    }
  }
}

void RasterStrokeRoundRect(PixelBuffer& b, const RECT& rect, int radius, int width, Argb color) {
  const RECT area = Bounded(b, rect);
  // Only a band along the outline is touched: deeper in, the inner shape
  // covers as much as the outer one.
  const LONG band = std::max(width, radius) + 1;
  // Example: width 1 and radius 4 give band 5 and side 2. The top and bottom five rows are worked
  // out in full, and other rows jump from left+2 to right-2. Coverage is the outer shape minus the
  // shape inset by width.
  const LONG side = width + 1;
  for (LONG y = area.top; y < area.bottom; ++y) {
    const bool wholeRow = y < rect.top + band || y >= rect.bottom - band;
    for (LONG x = area.left; x < area.right; ++x) {
      if (!wholeRow && x >= rect.left + side && x < rect.right - side) x = rect.right - side;
      const double outer = RoundRectCoverage(x + 0.5, y + 0.5, rect.left, rect.top, rect.right, rect.bottom, radius);
      const double inner = RoundRectCoverage(x + 0.5, y + 0.5, rect.left + width, rect.top + width, rect.right - width,
                                             rect.bottom - width, std::max(radius - width, 0));
      Blend(b.pixels[y * b.width + x], color, outer - inner);
    }
  }
}

void RasterFillEllipse(PixelBuffer& b, const RECT& rect, Argb color) {
  const double rx = (rect.right - rect.left) / 2.0, ry = (rect.bottom - rect.top) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  const double cx = rect.left + rx, cy = rect.top + ry;
  const RECT area = Bounded(b, rect);
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) {
      const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
      // The radial excess is scaled to pixels by the smaller semi-axis, which is exact for a
      // circle. Example: in a 10 by 10 rect, pixel (0, 5) lies 0.906 radii out, about -0.47 px,
      // for a coverage near 0.97.
      const double distance = (std::sqrt(nx * nx + ny * ny) - 1.0) * std::min(rx, ry);
      Blend(b.pixels[y * b.width + x], color, 0.5 - distance);
    }
  }
}

void RasterPolyline(PixelBuffer& b, const POINT* points, int count, int width, Argb color) {
  if (count < 2) return;
  RECT bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 1; i < count; ++i) {
    bounds.left = std::min(bounds.left, points[i].x);
    bounds.top = std::min(bounds.top, points[i].y);
    bounds.right = std::max(bounds.right, points[i].x);
    bounds.bottom = std::max(bounds.bottom, points[i].y);
  }
  const LONG pad = width + 1;
  const RECT area = Bounded(b, RECT{bounds.left - pad, bounds.top - pad, bounds.right + pad, bounds.bottom + pad});
  const double half = width / 2.0;
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) {
      double distance = 1e9;
      // The nearest segment decides, so a joint shared by two segments is blended only once. The
      // box being scanned was padded by width+1 to hold the half width and the fringe.
      for (int i = 1; i < count; ++i) distance = std::min(distance, SegmentDistance(x + 0.5, y + 0.5, points[i - 1], points[i]));
      // Example: with width 2, half is 1. A centre 1 px from the line gets coverage 0.5, and one
      // 0.5 px away gets full coverage.
      Blend(b.pixels[y * b.width + x], color, half - distance + 0.5);
    }
  }
}

}  // namespace velamen::skinhost
