#pragma once
// Vertex data the CPU writes afresh for each draw (UI quads, particle squares, mesh instances).
// `StreamBuffer` keeps one GL buffer for the life of its pass and uploads only when the bytes
// differ from what it already holds: a HUD that did not change costs no upload at all. When they
// do differ, the buffer's store is orphaned at its kept capacity (the driver may still be reading
// the old one) and the new bytes are written into the fresh one, so no draw waits on another and
// no store is re-created at a new size each frame. `VertexStream` adds the vertex array that reads
// one such buffer with a fixed vertex layout.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/render/gl_api.h"

namespace md {

class StreamBuffer {
public:
    explicit StreamBuffer(const GlApi& gl);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    GLuint buffer() const { return buffer_; }
    // Binds the buffer to GL_ARRAY_BUFFER and makes it hold `bytes` bytes of `data`. True when
    // they had to be sent (they differ from the last ones), false when the buffer held them already.
    bool upload(const void* data, size_t bytes);
    template <class T>
    bool upload(const std::vector<T>& items) {
        return upload(items.data(), items.size() * sizeof(T));
    }
    // How many uploads have been sent since the buffer was made (for tests and --stats).
    long uploads() const { return uploads_; }

private:
    const GlApi& gl_;
    GLuint buffer_ = 0;
    size_t capacity_ = 0;
    std::vector<unsigned char> held_;  // a copy of what the buffer holds
    long uploads_ = 0;
};

// One float attribute of a vertex: its shader location, how many floats, and where in the vertex.
struct VertexAttribute {
    GLuint location;
    GLint floats;
    size_t offset;
};

class VertexStream {
public:
    VertexStream(const GlApi& gl, size_t vertexSize, std::initializer_list<VertexAttribute> layout);
    ~VertexStream();
    VertexStream(const VertexStream&) = delete;
    VertexStream& operator=(const VertexStream&) = delete;

    // Binds the vertex array and makes its buffer hold the vertices; true when they were sent.
    template <class Vertex>
    bool bindWith(const std::vector<Vertex>& vertices) {
        gl_.BindVertexArray(vao_);
        return buffer_.upload(vertices);
    }
    const StreamBuffer& buffer() const { return buffer_; }

private:
    const GlApi& gl_;
    GLuint vao_ = 0;
    StreamBuffer buffer_;
};

}  // namespace md
