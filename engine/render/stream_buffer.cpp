#include "engine/render/stream_buffer.h"

#include <algorithm>
#include <cstring>

namespace md {
namespace {

const void* byteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Capacity grows in whole steps, so a count that wobbles from frame to frame keeps one store size.
constexpr size_t kSmallestCapacity = 16 * 1024;

}  // namespace

StreamBuffer::StreamBuffer(const GlApi& gl) : gl_(gl) { gl_.GenBuffers(1, &buffer_); }

StreamBuffer::~StreamBuffer() { gl_.DeleteBuffers(1, &buffer_); }

bool StreamBuffer::upload(const void* data, size_t bytes) {
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (bytes == held_.size() && (bytes == 0 || std::memcmp(held_.data(), data, bytes) == 0)) return false;
    if (bytes > capacity_) {
        capacity_ = std::max(kSmallestCapacity, capacity_);
        while (capacity_ < bytes) capacity_ *= 2;
    }
    // A fresh store of the same size: the driver keeps the old one for draws still queued.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    const auto* first = static_cast<const unsigned char*>(data);
    held_.assign(first, first + bytes);
    ++uploads_;
    return true;
}

VertexStream::VertexStream(const GlApi& gl, size_t vertexSize, std::initializer_list<VertexAttribute> layout)
    : gl_(gl), buffer_(gl) {
    gl_.GenVertexArrays(1, &vao_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_.buffer());
    const auto stride = static_cast<GLsizei>(vertexSize);
    for (const VertexAttribute& a : layout) {
        gl_.EnableVertexAttribArray(a.location);
        gl_.VertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, stride, byteOffset(a.offset));
    }
    gl_.BindVertexArray(0);
}

VertexStream::~VertexStream() { gl_.DeleteVertexArrays(1, &vao_); }

}  // namespace md
