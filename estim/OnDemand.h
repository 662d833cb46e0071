#pragma once
// A result of an estimated equation that is made the first time someone
// reads it, for the results as large as the data that the report does not
// always need (the contributions, the data's covariances). It reads like the
// owning pointer it stands for: get, ->, * and the null test make the result
// when a recipe waits; assigning a made result or resetting drops the recipe.
//
// The recipe reads the equation it belongs to when it runs, so the equation
// sets it once the inputs are final (at the end of an estimate) and every
// change of those inputs comes with a new recipe or a reset.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

template <class T>
class OnDemand {
 public:
  using Recipe = std::function<std::unique_ptr<T>()>;

  OnDemand() = default;
  OnDemand(const OnDemand&) = delete;
  OnDemand& operator=(const OnDemand&) = delete;

  OnDemand& operator=(std::unique_ptr<T> made) {
    made_ = std::move(made);
    recipe_ = nullptr;
    return *this;
  }
  OnDemand& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  // The result is made by recipe when first read.
  void SetRecipe(Recipe recipe) {
    made_.reset();
    recipe_ = std::move(recipe);
  }
  void reset() {
    made_.reset();
    recipe_ = nullptr;
  }
  // Gives the made result up without freeing it (and forgets the recipe).
  T* release() {
    recipe_ = nullptr;
    return made_.release();
  }

  T* get() const {
    if (!made_ && recipe_) {
      // The recipe runs once: a result it could not make stays absent.
      Recipe recipe = std::move(recipe_);
      recipe_ = nullptr;
      made_ = recipe();
    }
    return made_.get();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const OnDemand& result, std::nullptr_t) { return result.get() == nullptr; }

  // Whether the result exists already or waits on a recipe.
  bool IsMade() const { return made_ != nullptr; }
  bool IsPending() const { return !made_ && recipe_; }
  // Whether reading it would give a result (or a recipe's try), without
  // making it.
  bool IsMadeOrPending() const { return made_ || recipe_; }

 private:
  mutable std::unique_ptr<T> made_;
  mutable Recipe recipe_;
};
