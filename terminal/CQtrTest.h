// Two classes the library exports for its hosts' build checks; they do nothing.
#pragma once

namespace kq {

class CQtrTest {
public:
    CQtrTest() = default;
    CQtrTest(const CQtrTest&) = default;
    CQtrTest& operator=(const CQtrTest&) = default;
    virtual ~CQtrTest() = default;
};

class CTest {
public:
    CTest() = default;
    CTest(const CTest&) = default;
    CTest& operator=(const CTest&) = default;
    virtual ~CTest() = default;
    int m_value = 5;
};

} // namespace kq
