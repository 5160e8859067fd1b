/*
 * Gives the physics tests a clean engine state before and after each test, and short helpers that
 * put a box in the world and then attach a body to it.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/RigidBody.h"
#include "engine/World.h"

// A fresh world per test and helpers to place boxes.
class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    // The position is the box's middle, so the default size puts faces 0.5 to either side. The new
    // object belongs to the world, and a reset invalidates the pointer.
    static engine::GameObject* Box(const std::string& name, const engine::Vec3& position,
                                   const engine::Vec3& size = engine::Vec3(1),
                                   const std::string& tag = "Untagged") {
        engine::GameObject* g = engine::World::Create(name);
        g->tag = tag;
        g->transform()->SetPosition(position);
        g->AddComponent<engine::BoxCollider>()->size = size;
        return g;
    }
    // Values are written unchecked, so a test can pass a mass of 0.
    static engine::RigidBody* Body(engine::GameObject* g, int constraints, float mass = 1, float drag = 0) {
        auto* b = g->AddComponent<engine::RigidBody>();
        b->constraints = constraints;
        b->mass = mass;
        b->drag = drag;
        return b;
    }
};
