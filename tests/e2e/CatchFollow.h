#pragma once
// A child's hand for the catch games, found in captured frames: where the
// things to catch show, by their colour, and the finger's moves that keep
// the catcher under the nearest falling one, or the turnstile toward the
// nearest thing worth letting in, each move a child's reaction time after
// the frame that shows it. The frames of a round left alone give the moves
// for that round; where what comes later shifts once something is caught
// (the turnstile's), they are found one move at a time, each from a run
// with the moves before it. The runs that play the moves check that each
// still answers a thing seen then.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "PageBookRun.h"

namespace CatchFollow {

using namespace PageBookRun;

// About a third of a second: a child's time from seeing to moving.
const int kReaction = 20;

struct Spot {
  int x, y;
};

// The middles of the clumps of `colour` in the box (x0, y0) .. (x1, y1),
// looked at every 2 px; pixels within `gap` of a clump's bounds join it.
inline std::vector<Spot> Spots(const Frame& f, const Rgb& colour, int x0, int y0, int x1, int y1, int gap = 12) {
  struct Clump {
    int left, top, right, bottom;
    long sumX, sumY, n;
  };
  std::vector<Clump> clumps;
  for (int y = y0; y <= y1; y += 2)
    for (int x = x0; x <= x1; x += 2) {
      if (!Near(f(x, y), colour, 1)) continue;
      Clump* into = nullptr;
      for (Clump& c : clumps)
        if (x >= c.left - gap && x <= c.right + gap && y >= c.top - gap && y <= c.bottom + gap) into = &c;
      if (!into) {
        clumps.push_back({x, y, x, y, 0, 0, 0});
        into = &clumps.back();
      }
      into->left = std::min(into->left, x), into->right = std::max(into->right, x);
      into->top = std::min(into->top, y), into->bottom = std::max(into->bottom, y);
      into->sumX += x, into->sumY += y, ++into->n;
    }
  std::vector<Spot> spots;
  for (const Clump& c : clumps)
    if (c.n >= 8) spots.push_back({static_cast<int>(c.sumX / c.n), static_cast<int>(c.sumY / c.n)});
  return spots;
}

// A falling-catch game: the things of `thing` colour falling through the
// band (x0, y0) .. (x1, y1), the catcher's flat `body` colour across row
// `bodyRow`, grabbed and dragged on row `touchY`.
struct Falling {
  Rgb thing;
  int x0, y0, x1, y1;
  Rgb body;
  int bodyRow, touchY;
};

inline std::string Line(int frame, const std::string& what) { return std::to_string(frame) + " " + what + "\n"; }
inline std::string Touch(int frame, int x, int y) {
  return Line(frame, "touch " + std::to_string(x) + " " + std::to_string(y));
}

// The drags that keep the catcher under the lowest falling thing, from
// the frames `from` .. `to` (captured every `every`): the finger goes down
// on the catcher's middle when the first thing falls and follows each
// lowest thing's middle; it lets go at `to`.
// The middle of the catcher's body row in a frame; -1 when none shows.
inline int CatcherAt(const Frame& f, const Falling& g) {
  int left = -1, right = -1;
  for (int x = 0; x < 480; ++x)
    if (Near(f(x, g.bodyRow), g.body)) right = x, left = left < 0 ? x : left;
  return left < 0 ? -1 : (left + right) / 2;
}

inline std::string FollowFalling(const TempFolder& dir, int from, int to, int every, const Falling& g) {
  std::string events;
  int finger = -1;
  for (int frame = from; frame < to - kReaction; frame += every) {
    Frame f;
    if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) continue;
    const std::vector<Spot> spots = Spots(f, g.thing, g.x0, g.y0, g.x1, g.y1);
    if (spots.empty()) continue;
    Spot lowest = spots[0];
    for (const Spot& s : spots)
      if (s.y > lowest.y) lowest = s;
    const int at = frame + kReaction;
    if (finger < 0) {
      const int catcher = CatcherAt(f, g);
      if (catcher < 0) continue;
      events += Touch(at, catcher, g.touchY) + Touch(at + 1, lowest.x, g.touchY);
      finger = lowest.x;
    } else if (std::abs(lowest.x - finger) > 6) {
      events += Touch(at, lowest.x, g.touchY);
      finger = lowest.x;
    }
  }
  return finger < 0 ? events : events + Line(to, "release");
}

// How many of the drags in `moves` (past the first, which grabs the
// catcher) answer no falling thing seen a reaction time before, within 8
// px of where the finger goes.
inline int Unanswered(const TempFolder& dir, const std::string& moves, const Falling& g) {
  int missed = 0, n = 0;
  std::size_t at = 0;
  for (std::size_t end; (end = moves.find('\n', at)) != std::string::npos; at = end + 1) {
    int frame = 0, x = 0, y = 0;
    if (std::sscanf(moves.c_str() + at, "%d touch %d %d", &frame, &x, &y) != 3 || n++ == 0) continue;
    Frame f;
    bool seen = false;
    // The frame seen, captured every 5 or 10 frames (the grab's second
    // line comes a frame after its first).
    if (f.Read(dir / ("cap/" + std::to_string((frame - kReaction) / 5 * 5) + ".png")))
      for (const Spot& s : Spots(f, g.thing, g.x0, g.y0, g.x1, g.y1)) seen = seen || std::abs(s.x - x) <= 8;
    missed += seen ? 0 : 1;
  }
  return missed;
}

// The turnstile: the pivot, its tracks' angles (degrees, 0 pointing left,
// 90 up), how far out the things on them are looked for, and the things
// worth letting in and those to keep out, by colour.
struct Turnstile {
  int pivotX, pivotY;
  std::vector<int> tracks;
  int near, far;
  std::vector<Rgb> good, bad;
};

// The track (index into `tracks`) of a point, -1 when it is on none.
inline int TrackOf(const Turnstile& g, int x, int y, int* distance) {
  const double dx = x - g.pivotX, dy = g.pivotY - y, r = std::sqrt(dx * dx + dy * dy);
  *distance = static_cast<int>(r);
  if (dy <= 0 || r < g.near || r > g.far) return -1;
  const double a = std::acos(-dx / r) * 180 / 3.14159265358979;
  for (std::size_t k = 0; k < g.tracks.size(); ++k)
    if (std::abs(a - g.tracks[k]) < 10) return static_cast<int>(k);
  return -1;
}

// The point the finger holds to face track k: 100 px out along it.
inline std::string Toward(const Turnstile& g, int frame, int k) {
  const double a = g.tracks[k] * 3.14159265358979 / 180;
  return Touch(frame, static_cast<int>(std::lround(g.pivotX - 100 * std::cos(a))),
               static_cast<int>(std::lround(g.pivotY - 100 * std::sin(a))));
}

// The finger held toward the track of the nearest coming thing worth
// letting in that no coming thing to keep out is ahead of, or, with none,
// toward a track nothing to keep out comes on; a thing is coming when it
// is nearer the pivot than in the frame before.
inline std::string FollowTurnstile(const TempFolder& dir, int from, int to, int every, const Turnstile& g) {
  struct Seen {
    int track, distance;
    bool good;
  };
  auto look = [&](int frame, std::vector<Seen>& seen) {
    Frame f;
    seen.clear();
    if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) return false;
    for (int kind = 0; kind < 2; ++kind)
      for (const Rgb& colour : kind == 0 ? g.good : g.bad)
        for (const Spot& s : Spots(f, colour, 0, 24, 479, g.pivotY - 10)) {
          int d = 0;
          const int k = TrackOf(g, s.x, s.y, &d);
          if (k >= 0) seen.push_back({k, d, kind == 0});
        }
    return true;
  };
  std::string events;
  std::vector<Seen> before, now;
  int facing = -1;
  look(from - every, before);
  for (int frame = from; frame < to - kReaction; frame += every, before = now) {
    if (!look(frame, now)) continue;
    std::vector<Seen> coming;
    for (const Seen& s : now)
      for (const Seen& b : before)
        if (b.track == s.track && b.good == s.good && b.distance > s.distance && b.distance - s.distance < 30) {
          coming.push_back(s);
          break;
        }
    auto badAhead = [&](int track, int distance) {
      for (const Seen& s : coming)
        if (!s.good && s.track == track && s.distance <= distance) return true;
      return false;
    };
    int want = -1, best = 1 << 20;
    for (const Seen& s : coming)
      if (s.good && s.distance < best && !badAhead(s.track, s.distance)) want = s.track, best = s.distance;
    if (want < 0 && facing >= 0 && badAhead(facing, 1 << 20))
      for (int k = 0; k < static_cast<int>(g.tracks.size()) && want < 0; ++k)
        if (!badAhead(k, 1 << 20)) want = k;
    if (want < 0 || want == facing) continue;
    events += Toward(g, frame + kReaction, want);
    facing = want;
  }
  return facing < 0 ? events : events + Line(to, "release");
}

// A round's moves found one at a time: `pass(kept)` plays the run with
// the moves kept so far and returns every move its frames call for; each
// pass keeps the first that comes later than those kept (a grab's two
// lines together), until the finger lets go.
template <typename Pass>
std::string OneAtATime(Pass pass) {
  std::string kept;
  for (int last = -1;;) {
    std::istringstream lines(pass(kept));
    std::string added;
    int first = -1;
    for (std::string line; std::getline(lines, line);) {
      const int frame = std::atoi(line.c_str());
      if (frame <= last) continue;
      if (first < 0) first = frame;
      if (frame > first + 1) break;
      added += line + "\n";
      last = frame;
    }
    kept += added;
    if (added.empty() || added.find("release") != std::string::npos) return kept;
  }
}

}  // namespace CatchFollow
