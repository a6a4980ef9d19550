#pragma once

// Facing codes of sprite instances; only their equality matters: an instance
// is mirrored when its facing differs from its native facing (4).
enum eDirection { eDirectionNative = 4 };

// The four box slots of a keyframe; slot 0 is the collision box.
enum eKeyFrameBoxIndex { eKeyFrameBox0 = 0, eKeyFrameBox1, eKeyFrameBox2, eKeyFrameBox3 };
