#pragma once

// The small float vectors of the widget's geometry.
namespace Math3D {

struct vec2 {
  float x = 0, y = 0;
  vec2() = default;
  vec2(float x_, float y_) : x(x_), y(y_) {}
};

struct vec3 {
  float x = 0, y = 0, z = 0;
  vec3() = default;
  vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

struct vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  vec4() = default;
  vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

// A 2-D box: min and max corners and an offset pair.
struct Aabb2D {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  float offsetX = 0, offsetY = 0;
};

}  // namespace Math3D
