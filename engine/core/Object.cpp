/*
 * Numbers objects from 1 and ends their shared life on destruction.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : _id(g_nextId++), _life(std::make_shared<detail::Life>()) {}

Object::~Object() { _life->alive = false; }

} // namespace engine
