#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "render/pagereleases.h"

namespace zelvanor::render {

// A list of elements that either owns them (a vector) or views elements kept alive by another
// owner, such as a mapped cache file: a warm start then reads hundreds of megabytes of geometry
// without copying them into fresh memory. Reading works the same on both; anything that may
// change the elements (the non-const accessors included) first makes the list own a copy.
template <typename T>
class ElementList {
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    ElementList() = default;
    explicit ElementList(size_type count) : owned(count) {}
    ElementList(size_type count, const T& value) : owned(count, value) {}
    ElementList(std::initializer_list<T> values) : owned(values) {}
    template <typename Iterator, typename = decltype(*std::declval<Iterator&>())>
    ElementList(Iterator first, Iterator last) : owned(first, last) {}
    ElementList(std::vector<T>&& list) : owned(std::move(list)) {}  // NOLINT: a list is a vector
    ElementList(const std::vector<T>& list) : owned(list) {}        // NOLINT
    // Copies own their elements: a copy is made to be changed.
    ElementList(const ElementList& other) : owned(other.begin(), other.end()) {}
    ElementList(ElementList&& other) noexcept { swap(other); }
    ElementList& operator=(const ElementList& other) {
        if (this != &other) ElementList(other).swap(*this);
        return *this;
    }
    ElementList& operator=(ElementList&& other) noexcept {
        ElementList(std::move(other)).swap(*this);
        return *this;
    }
    ElementList& operator=(std::initializer_list<T> values) { return *this = ElementList(values); }

    // A list that reads count elements at data, which keeper keeps alive as long as it is viewed.
    // releaseViewedPages() expects them in a read-only file mapping: other memory would lose them.
    static ElementList view(const T* data, size_type count, std::shared_ptr<const void> keeper) {
        ElementList list;
        list.viewed = data;
        list.viewedCount = count;
        list.keeper = std::move(keeper);
        return list;
    }
    bool isView() const { return keeper != nullptr; }
    // Gives a viewed list's whole pages back to the system with the next batch (see
    // PageReleases); a later read faults them in again from the page cache. Nothing otherwise.
    void releaseViewedPages() const {
        if (isView()) mappedPageReleases().add(viewed, viewedCount * sizeof(T), keeper);
    }

    size_type size() const { return isView() ? viewedCount : owned.size(); }
    bool empty() const { return size() == 0; }
    size_type capacity() const { return isView() ? viewedCount : owned.capacity(); }
    const T* data() const { return isView() ? viewed : owned.data(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    const T* cbegin() const { return begin(); }
    const T* cend() const { return end(); }
    const T& operator[](size_type i) const { return data()[i]; }
    const T& at(size_type i) const { return isView() ? checked(i) : owned.at(i); }
    const T& front() const { return *begin(); }
    const T& back() const { return end()[-1]; }

    T* data() { return own().data(); }
    T* begin() { return own().data(); }
    T* end() {
        std::vector<T>& list = own();  // before the size is read: a view's own size is 0
        return list.data() + list.size();
    }
    T& operator[](size_type i) { return own()[i]; }
    T& at(size_type i) { return own().at(i); }
    T& front() { return own().front(); }
    T& back() { return own().back(); }

    void push_back(const T& value) { own().push_back(value); }
    void push_back(T&& value) { own().push_back(std::move(value)); }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        return own().emplace_back(std::forward<Args>(args)...);
    }
    void pop_back() { own().pop_back(); }
    void resize(size_type count) { own().resize(count); }
    void resize(size_type count, const T& value) { own().resize(count, value); }
    void reserve(size_type count) { own().reserve(count); }
    void shrink_to_fit() { own().shrink_to_fit(); }
    void clear() { ElementList().swap(*this); }
    template <typename Iterator>
    void assign(Iterator first, Iterator last) {
        *this = ElementList(first, last);
    }
    void assign(size_type count, const T& value) { *this = ElementList(count, value); }
    template <typename Iterator>
    T* insert(const T* position, Iterator first, Iterator last) {
        const auto at = position - std::as_const(*this).data();
        std::vector<T>& list = own();
        // By index, not &*: inserting nothing into an empty list gives an iterator to no element.
        const auto inserted = list.insert(list.begin() + at, first, last) - list.begin();
        return list.data() + inserted;
    }
    T* insert(const T* position, std::initializer_list<T> values) {
        return insert(position, values.begin(), values.end());
    }
    T* insert(const T* position, const T& value) {
        const auto at = position - std::as_const(*this).data();
        std::vector<T>& list = own();
        const auto inserted = list.insert(list.begin() + at, value) - list.begin();
        return list.data() + inserted;
    }
    T* erase(const T* first, const T* last) {
        const auto from = first - std::as_const(*this).data();
        const auto to = last - std::as_const(*this).data();
        std::vector<T>& list = own();
        return list.data() + (list.erase(list.begin() + from, list.begin() + to) - list.begin());
    }
    T* erase(const T* position) { return erase(position, position + 1); }

    void swap(ElementList& other) noexcept {
        owned.swap(other.owned);
        std::swap(viewed, other.viewed);
        std::swap(viewedCount, other.viewedCount);
        keeper.swap(other.keeper);
    }
    // A copy as a plain vector, for code that keeps one.
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }  // NOLINT

    friend bool operator==(const ElementList& a, const ElementList& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const ElementList& a, const ElementList& b) { return !(a == b); }

private:
    std::vector<T>& own() {
        if (isView()) {
            owned.assign(viewed, viewed + viewedCount);
            viewed = nullptr;
            viewedCount = 0;
            keeper.reset();
        }
        return owned;
    }
    const T& checked(size_type i) const;

    std::vector<T> owned;
    const T* viewed = nullptr;
    size_type viewedCount = 0;
    std::shared_ptr<const void> keeper;
};

template <typename T>
const T& ElementList<T>::checked(size_type i) const {
    if (i >= size()) throw std::out_of_range("element list index");
    return data()[i];
}

template <typename T>
void swap(ElementList<T>& a, ElementList<T>& b) noexcept {
    a.swap(b);
}

}  // namespace zelvanor::render
