#!/usr/bin/env python3
# Writes seed files for the fuzz targets whose formats neither Debian's media
# nor Irrlicht's writers give, and variants of the common image formats that
# take other paths through their loaders (palettes, run-length packing, grey,
# progressive or interlaced files): small, whole, valid files, made here or
# with ImageMagick's convert.
#   make_seeds.py OUTDIR     (OUTDIR/<family>/<ext>/, as seeds.cmake lays out)
import os, struct, subprocess, sys, zlib
out = sys.argv[1]


def w(rel, data):
    p = os.path.join(out, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    open(p, 'wb').write(data)


def pixels(width, height, channels):
    # a little picture: gradients and a diagonal, so runs and literals both occur
    return bytes(((x * 255 // max(width - 1, 1)) if c == 0 else (y * 255 // max(height - 1, 1)) if c == 1
                  else (255 if x == y else 40 * c)) & 0xff
                 for y in range(height) for x in range(width) for c in range(channels))


def packbits(row):
    # PackBits: repeat runs of 3 or more, literals otherwise
    o, i = b'', 0
    while i < len(row):
        j = i
        while j < len(row) and j - i < 128 and row[j] == row[i]: j += 1
        if j - i >= 3:
            o += bytes([257 - (j - i), row[i]]); i = j
            continue
        j = i
        while j < len(row) and j - i < 128 and not (j + 2 < len(row) and row[j] == row[j + 1] == row[j + 2]): j += 1
        o += bytes([j - i - 1]) + row[i:j]; i = j
    return o


# ---- Quake textures: .lmp, .wal (Quake 2), .wal2 (Half-Life) ------------
W, H = 16, 8
w('image/lmp/seed.lmp', struct.pack('<II', W, H) + pixels(W, H, 1))
mips = b''.join(pixels(W >> m, H >> m, 1) for m in range(4))
off = 32 + 4 * 6 + 32 + 12
offsets = [off, off + W * H, off + W * H + W * H // 4, off + W * H + W * H // 4 + W * H // 16]
w('image/wal/seed.wal', b'seed'.ljust(32, b'\0') + struct.pack('<6I', W, H, *offsets) + b''.ljust(32, b'\0') +
  struct.pack('<3i', 0, 0, 0) + mips)
off2 = 16 + 4 * 6
offsets2 = [off2, off2 + W * H, off2 + W * H + W * H // 4, off2 + W * H + W * H // 4 + W * H // 16]
palette = bytes((i * 7 + c * 50) & 0xff for i in range(256) for c in range(3))
w('image/wal2/seed.wal2', b'seed'.ljust(16, b'\0') + struct.pack('<6I', W, H, *offsets2) + mips +
  struct.pack('<H', 256) + palette + b'\0\0')

# ---- Photoshop: raw and PackBits, RGB and RGBA --------------------------
for channels in (3, 4):
    planes = [pixels(W, H, channels)[c::channels] for c in range(channels)]
    head = b'8BPS' + struct.pack('>H6xHIIHH', 1, channels, H, W, 8, 3) + struct.pack('>III', 0, 0, 0)
    w('image/psd/raw%d.psd' % channels, head + struct.pack('>H', 0) + b''.join(planes))
    rows = [packbits(p[y * W:(y + 1) * W]) for p in planes for y in range(H)]
    w('image/psd/rle%d.psd' % channels, head + struct.pack('>H', 1) + b''.join(struct.pack('>H', len(r)) for r in rows) +
      b''.join(rows))

# ---- SGI: verbatim and run-length, 1, 3 and 4 channels -------------------
def sgi_rle(row):
    o, i = b'', 0
    while i < len(row):
        j = i
        while j < len(row) and j - i < 127 and row[j] == row[i]: j += 1
        if j - i >= 2:
            o += bytes([j - i, row[i]]); i = j
            continue
        j = i
        while j < len(row) and j - i < 127 and not (j + 1 < len(row) and row[j] == row[j + 1]): j += 1
        o += bytes([0x80 | (j - i)]) + row[i:j]; i = j
    return o + b'\0'


for z in (1, 3, 4):
    channel = [pixels(W, H, z)[c::z] for c in range(z)]
    head = lambda storage: (struct.pack('>HBBHHHHii', 0x1DA, storage, 1, 3 if z > 1 else 2, W, H, z, 0, 255) +
                            b'\0' * 4 + b'seed'.ljust(80, b'\0') + struct.pack('>i', 0)).ljust(512, b'\0')
    w('image/rgb/verbatim%d.rgb' % z, head(0) + b''.join(channel))
    rows = [sgi_rle(channel[c][y * W:(y + 1) * W]) for c in range(z) for y in range(H)]
    start = 512 + 8 * len(rows)
    starts = []
    for r in rows:
        starts.append(start); start += len(r)
    w('image/rgb/rle%d.rgb' % z, head(1) + struct.pack('>%dI' % len(rows), *starts) +
      struct.pack('>%dI' % len(rows), *[len(r) for r in rows]) + b''.join(rows))

# ---- PPM family: text and binary bitmaps, grey maps and pixel maps -------
bits = bytes(((x + y) & 1) for y in range(H) for x in range(W))
w('image/ppm/p1.ppm', b'P1\n# a comment\n%d %d\n' % (W, H) + b' '.join(b'%d' % b for b in bits) + b'\n')
w('image/ppm/p4.ppm', b'P4\n%d %d\n' % (W, H) + bytes(
    int(''.join(str(bits[y * W + x]) for x in range(k, k + 8)), 2) for y in range(H) for k in range(0, W, 8)))
grey = pixels(W, H, 1)
w('image/ppm/p2.ppm', b'P2\n%d %d\n255\n' % (W, H) + b' '.join(b'%d' % v for v in grey) + b'\n')
w('image/ppm/p5.ppm', b'P5\n%d %d\n255\n' % (W, H) + grey)
rgb = pixels(W, H, 3)
w('image/ppm/p3.ppm', b'P3\n%d %d\n255\n' % (W, H) + b' '.join(b'%d' % v for v in rgb) + b'\n')

# ---- BMP: palette images raw and run-length, 16 and 32 bits --------------
def bmp(width, height, bpp, data, compression=0, palette=b''):
    offset = 54 + len(palette)
    return (b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) +
            struct.pack('<IiiHHIIiiII', 40, width, height, 1, bpp, compression, len(data), 2835, 2835,
                        len(palette) // 4, 0) + palette + data)


pal = b''.join(struct.pack('<4B', i, 255 - i, (i * 3) & 0xff, 0) for i in range(256))
row8 = lambda y: bytes((x // 4 + y) & 0xff for x in range(W))
w('image/bmp/pal8.bmp', bmp(W, H, 8, b''.join(row8(y) for y in range(H)), 0, pal))
w('image/bmp/pal4.bmp', bmp(W, H, 4, b''.join(bytes(((x + y) & 15) << 4 | ((x + y + 1) & 15) for x in range(W // 2)).ljust(8, b'\0')
                                             for y in range(H)), 0, pal[:64]))
w('image/bmp/pal1.bmp', bmp(W, H, 1, b''.join(bytes([0x55 if y & 1 else 0xaa] * 2).ljust(4, b'\0') for y in range(H)), 0, pal[:8]))
rle8 = b''.join(bytes([4, y, 2, 7]) + bytes([0, 4, 1, 2, 3, 4]) + bytes([6, 9]) + bytes([0, 0]) for y in range(H - 1))
rle8 += bytes([0, 2, 3, 0]) + bytes([0, 1])
w('image/bmp/rle8.bmp', bmp(W, H, 8, rle8, 1, pal))
rle4 = b''.join(bytes([6, 0x12, 0, 4, 0x34, 0x56, 6, 0x78]) + bytes([0, 0]) for y in range(H)) + bytes([0, 1])
w('image/bmp/rle4.bmp', bmp(W, H, 4, rle4, 2, pal[:64]))
w('image/bmp/rgb16.bmp', bmp(W, H, 16, pixels(W, H, 2)))
w('image/bmp/rgb32.bmp', bmp(W, H, 32, pixels(W, H, 4)))

# ---- TGA: palette, grey and run-length images ----------------------------
def tga(itype, depth, data, cmap=b'', cmap_size=0, descriptor=0):
    ncmap = len(cmap) // max(cmap_size // 8, 1) if cmap else 0
    return struct.pack('<BBBHHBHHHHBB', 0, 1 if cmap else 0, itype, 0, ncmap, cmap_size, 0, 0, W, H, depth,
                       descriptor) + cmap + data


def tga_rle(data, size):
    px = [data[i:i + size] for i in range(0, len(data), size)]
    o, i = b'', 0
    while i < len(px):
        j = i
        while j < len(px) and j - i < 128 and px[j] == px[i]: j += 1
        if j - i >= 2:
            o += bytes([0x80 | (j - i - 1)]) + px[i]; i = j
        else:
            o += bytes([0]) + px[i]; i += 1
    return o


w('image/tga/pal8.tga', tga(1, 8, bytes(row8(y)[x] for y in range(H) for x in range(W)), pal[:768 // 4 * 3], 24))
w('image/tga/grey8.tga', tga(3, 8, grey))
w('image/tga/rle24.tga', tga(10, 24, tga_rle(rgb, 3)))
w('image/tga/rle32-top-down.tga', tga(10, 32, tga_rle(pixels(W, H, 4), 4), descriptor=0x28))
w('image/tga/rgb16.tga', tga(2, 16, pixels(W, H, 2)))

# ---- PNG: grey, palette, 16-bit, interlaced, with alpha ------------------
def png(width, height, colour, depth, raw_rows, plte=b'', interlace=0):
    chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, interlace)) +
            (chunk(b'PLTE', plte) if plte else b'') + chunk(b'IDAT', zlib.compress(raw_rows)) + chunk(b'IEND', b''))


rows = lambda data, stride: b''.join(b'\0' + data[y * stride:(y + 1) * stride] for y in range(H))
w('image/png/grey8.png', png(W, H, 0, 8, rows(grey, W)))
w('image/png/grey-alpha.png', png(W, H, 4, 8, rows(pixels(W, H, 2), 2 * W)))
w('image/png/palette.png', png(W, H, 3, 8, rows(bytes(row8(y)[x] for y in range(H) for x in range(W)), W), pal[:768]))
w('image/png/rgb16.png', png(W, H, 2, 16, rows(pixels(W, H, 6), 6 * W)))
w('image/png/rgba.png', png(W, H, 6, 8, rows(pixels(W, H, 4), 4 * W)))
# Adam7: seven passes of the 16x8 picture, each a set of filtered rows
passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
adam = b''
for x0, y0, dx, dy in passes:
    for y in range(y0, H, dy):
        line = b''.join(rgb[(y * W + x) * 3:(y * W + x) * 3 + 3] for x in range(x0, W, dx))
        if line: adam += b'\0' + line
w('image/png/interlaced.png', png(W, H, 2, 8, adam, interlace=1))

# ---- JPEG: progressive, grey, CMYK, restart markers (ImageMagick) --------
for name, args in (('progressive', ['-interlace', 'Plane']), ('grey', ['-colorspace', 'Gray']),
                   ('cmyk', ['-colorspace', 'CMYK']), ('restarts', ['-define', 'jpeg:restart-interval=1']),
                   ('subsampled', ['-sampling-factor', '2x2'])):
    w('image/jpg/%s.jpg' % name, subprocess.run(['convert', '-size', '48x32', 'gradient:red-blue'] + args + ['jpg:-'],
                                                stdout=subprocess.PIPE, check=True).stdout)

# ---- MS3D: one triangle in one group, with a material and a joint --------
# (the mesh it makes is not kept, but the loader reads every block of it)
def ms3d():
    d = b'MS3D000000' + struct.pack('<i', 4)
    d += struct.pack('<H', 3) + b''.join(struct.pack('<B3fbB', 0, i & 1, i >> 1, 0, 0, 1) for i in range(3))
    d += struct.pack('<H', 1) + struct.pack('<H3H', 0, 0, 1, 2) + struct.pack('<9f3f3f', *([0.0, 0.0, 1.0] * 3), 0, 1, 0, 0, 0, 1) + struct.pack('<BB', 1, 0)
    d += struct.pack('<H', 1) + struct.pack('<B', 0) + b'group'.ljust(32, b'\0') + struct.pack('<HHb', 1, 0, 0)
    d += struct.pack('<H', 1) + b'material'.ljust(32, b'\0') + struct.pack('<16f', *([0.5] * 16)) + struct.pack('<2fB', 0, 1, 0) + b''.ljust(128, b'\0') * 2
    d += struct.pack('<2fi', 25, 0, 2)
    joint = struct.pack('<B', 0) + b'joint'.ljust(32, b'\0') + b''.ljust(32, b'\0') + struct.pack('<6f', 0, 0, 0, 0, 0, 0)
    joint += struct.pack('<HH', 1, 1) + struct.pack('<4f', 0, 0, 0, 0) + struct.pack('<4f', 0, 0, 0, 0)
    d += struct.pack('<H', 1) + joint
    return d


w('mesh/ms3d/seed.ms3d', ms3d())

# ---- MD3: two frames of one triangle, with a tag --------------------------
def md3(frames=2, nverts=3, ntris=1):
    mesh_head = 4 + 68 + 4 * 9
    o_sh = mesh_head; o_tri = o_sh + 68; o_st = o_tri + 12 * ntris; o_v = o_st + 8 * nverts
    o_end = o_v + 8 * nverts * frames
    m = b'IDP3' + b'm'.ljust(68, b'\0') + struct.pack('<9i', frames, 1, nverts, ntris, o_tri, o_sh, o_st, o_v, o_end)
    m += b'skin.tga'.ljust(68, b'\0') + struct.pack('<3i', 0, 1, 2) * ntris
    m += b''.join(struct.pack('<2f', i * 0.5, 1 - i * 0.5) for i in range(nverts))
    m += b''.join(struct.pack('<3h2B', 64 * i + f, 64 * f, 0, 0, 0) for f in range(frames) for i in range(nverts))
    head_size = 4 + 4 + 68 + 4 * 8
    frame = struct.pack('<3f3f3ff', -1, -1, -1, 1, 1, 1, 0, 0, 0, 1) + b'frame'.ljust(16, b'\0')
    tag = b'tag_weapon'.ljust(64, b'\0') + struct.pack('<12f', 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1)
    o_frames = head_size; o_tags = o_frames + len(frame) * frames; o_meshes = o_tags + len(tag) * frames
    return (b'IDP3' + struct.pack('<i', 15) + b'seed'.ljust(68, b'\0') +
            struct.pack('<8i', frames, 1, 1, 0, o_frames, o_tags, o_meshes, o_meshes + len(m)) +
            frame * frames + tag * frames + m)


w('mesh/md3/seed.md3', md3())
