#pragma once

// Operations on dynamic arrays that hand back a new array and leave their
// argument as it was. An index outside the array raises
// EArgumentOutOfRangeException, as the program's lists do.

#include "mtGenerics.h"

#include <cstddef>
#include <vector>

class TvyArrayUtils
{
public:
    TvyArrayUtils() = delete;

    template <typename T>
    static std::vector<T> Delete(const std::vector<T> &AArray, int AIndex)
    {
        if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= AArray.size())
            throw EArgumentOutOfRangeException();
        std::vector<T> result(AArray);
        result.erase(result.begin() + AIndex);
        return result;
    }

    // An index equal to the length appends.
    template <typename T>
    static std::vector<T> Insert(const std::vector<T> &AArray, int AIndex, const T &AItem)
    {
        if (AIndex < 0 || static_cast<std::size_t>(AIndex) > AArray.size())
            throw EArgumentOutOfRangeException();
        std::vector<T> result(AArray);
        result.insert(result.begin() + AIndex, AItem);
        return result;
    }

    template <typename T>
    static std::vector<T> Append(const std::vector<T> &AArray, const T &AItem)
    {
        std::vector<T> result(AArray);
        result.push_back(AItem);
        return result;
    }

    template <typename T>
    static std::vector<T> Concat(const std::vector<T> &AFirst, const std::vector<T> &ASecond)
    {
        std::vector<T> result(AFirst);
        result.insert(result.end(), ASecond.begin(), ASecond.end());
        return result;
    }
};
