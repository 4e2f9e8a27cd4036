// Only here so the precompiled header has a target to belong to.
