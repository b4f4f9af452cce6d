#pragma once

// The value of an operation whose failure the user is told, or that failure:
// one shape for every such operation. `Why` is what a failure says, with the
// user's words in its `message` member; the file formats' `Failure`
// (files/FileProblems.h, spelt Expected<T> there) and the cube's
// `DeviceFailure` (device/DeviceFailure.h) are the two kinds, as the file
// formats and the cube are two modules neither of which sees the other.

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace dover {

template <typename T, typename Why> class [[nodiscard]] BasicExpected {
public:
    using Message = std::remove_cvref_t<decltype(std::declval<const Why&>().message)>;

    BasicExpected(T value) : State(std::in_place_index<0>, std::move(value)) {}
    BasicExpected(Why failure) : State(std::in_place_index<1>, std::move(failure)) {}

    explicit operator bool() const { return State.index() == 0; }
    T& operator*() { return std::get<0>(State); }
    const T& operator*() const { return std::get<0>(State); }
    T* operator->() { return &std::get<0>(State); }
    const T* operator->() const { return &std::get<0>(State); }
    const Why& failure() const { return std::get<1>(State); }
    // The message; empty on success.
    Message message() const { return *this ? Message() : failure().message; }

private:
    std::variant<T, Why> State;
};

// An operation that gives nothing but success or its failure.
template <typename Why> class [[nodiscard]] BasicExpected<void, Why> {
public:
    using Message = std::remove_cvref_t<decltype(std::declval<const Why&>().message)>;

    BasicExpected() = default;
    BasicExpected(Why failure) : Failed(std::move(failure)) {}

    explicit operator bool() const { return !Failed; }
    const Why& failure() const { return *Failed; }
    Message message() const { return Failed ? Failed->message : Message(); }

private:
    std::optional<Why> Failed;
};

} // namespace dover
