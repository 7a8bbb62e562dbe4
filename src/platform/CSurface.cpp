// SPDX-License-Identifier: MIT
#include "CSurface.h"

#include <cassert>
#include <fstream>
#include <ostream>

CSurface::CSurface(int width, int height, std::uint32_t colour)
{
    assert(width >= 0 && height >= 0);
    // A zero or negative size leaves the surface empty with both Width and Height 0, so a 0x5
    // request does not report a height of 5.
    if (width <= 0 || height <= 0)
        return;
    m_nWidth = width;
    m_nHeight = height;
    // The product is taken in size_t so that a large width times height cannot overflow int before
    // the vector is sized.
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                    (colour & kRgbMask) | kOpaque);
}

std::size_t CSurface::Index(int x, int y) const
{
    assert(Contains(x, y));
    // Row-major without padding: on a surface 4 wide, (1, 2) lands at 2 * 4 + 1 = 9.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
           static_cast<std::size_t>(x);
}

std::uint32_t CSurface::Pixel(int x, int y) const
{
    return m_pixels[Index(x, y)] & kRgbMask;
}

void CSurface::SetPixel(int x, int y, std::uint32_t colour)
{
    m_pixels[Index(x, y)] = (colour & kRgbMask) | kOpaque;
}

void CSurface::Fill(std::uint32_t colour)
{
    m_pixels.assign(m_pixels.size(), (colour & kRgbMask) | kOpaque);
}

void CSurface::WritePpm(std::ostream& out, int nScale) const
{
    const int scale = nScale < 1 ? 1 : nScale;
    out << "P6\n" << m_nWidth * scale << ' ' << m_nHeight * scale << "\n255\n";
    // One output row holds 3 bytes per pixel, repeated scale times; width 2 at scale 3 gives 18
    // bytes.
    std::vector<char> row(static_cast<std::size_t>(m_nWidth) * scale * 3);
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            const std::uint32_t c = Pixel(x, y);
            for (int i = 0; i < scale; ++i) {
                char* p = &row[3 * (static_cast<std::size_t>(x) * scale + i)];
                p[0] = static_cast<char>(c >> 16);
                p[1] = static_cast<char>(c >> 8);
                p[2] = static_cast<char>(c);
            }
        }
        // Repeating the finished row scale times turns each pixel into a scale x scale block.
        for (int i = 0; i < scale; ++i)
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

bool CSurface::WritePpm(const std::string& path, int nScale) const
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    WritePpm(file, nScale);
    // The flush pushes buffered bytes out first, so a failed write shows in the stream state
    // returned.
    file.flush();
    return static_cast<bool>(file);
}

bool CSurface::operator==(const CSurface& other) const
{
    return m_nWidth == other.m_nWidth && m_nHeight == other.m_nHeight &&
           m_pixels == other.m_pixels;
}
