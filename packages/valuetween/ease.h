#pragma once
// Easing curves of the value tween: each maps the share of a tween's duration that has passed
// (0..1) to the share of the way to the target (0 at the start, 1 at the end).
namespace pkg {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine };

float ease(Ease curve, float t);

}  // namespace pkg
