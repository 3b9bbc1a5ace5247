#!/usr/bin/env python3
# How the files beside this script were made: small damaged files, one fault
# of Irrlicht's loaders each (a crash, hang or read outside a buffer that a
# patch in patches/irrlicht mends). tests/test_hostile_files.cpp loads every one.
#   make-files.py OUTDIR     (the JPEG ones need ImageMagick's convert)
import io, os, struct, subprocess, sys, zipfile, zlib
out = sys.argv[1]
def w(rel, data):
    p = os.path.join(out, rel); os.makedirs(os.path.dirname(p), exist_ok=True)
    open(p, 'wb').write(data if isinstance(data, bytes) else data.encode())

# ---- MD2 -------------------------------------------------------------
def md2(nverts=3, ntex=3, ntris=1, nframes=1, frame_size=None, tri=(0,1,2,0,1,2), normal=0, skinw=8, skinh=8):
    frame_size = frame_size if frame_size is not None else 40 + 4*nverts
    o_tex = 68; o_tris = o_tex + 4*ntex; o_frames = o_tris + 12*ntris
    o_end = o_frames + frame_size*nframes
    h = struct.pack('<17i', 0x32504449, 8, skinw, skinh, frame_size, 0, nverts, ntex, ntris, 0, nframes,
                    68, o_tex, o_tris, o_frames, o_end, o_end)
    body = b''.join(struct.pack('<hh', i, i) for i in range(ntex))
    body += struct.pack('<6H', *tri) * ntris
    frame = struct.pack('<3f3f', 1, 1, 1, 0, 0, 0) + b'frame01'.ljust(16, b'\0')
    frame += b''.join(struct.pack('<4B', i, i, i, normal) for i in range(nverts))
    body += (frame.ljust(frame_size, b'\0') if frame_size >= len(frame) else frame[:frame_size]) * nframes
    return h + body
w('mesh/md2-frame-size-past-stack-buffer.md2', md2(frame_size=60000)[:4096])
w('mesh/md2-huge-counts.md2', md2()[:40] + struct.pack('<i', 0x7fffffff) + md2()[44:])
w('mesh/md2-triangle-vertex-out-of-range.md2', md2(tri=(0, 1, 700, 0, 1, 2)))
w('mesh/md2-texcoord-out-of-range.md2', md2(tri=(0, 1, 2, 0, 1, 900)))
w('mesh/md2-normal-index-out-of-range.md2', md2(normal=250))
w('mesh/md2-vertices-without-triangles.md2', md2(ntris=0))

# ---- OBJ -------------------------------------------------------------
w('mesh/obj-negative-index.obj', 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -7\n')
w('mesh/obj-index-past-end.obj', 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3/9/9\n')
w('mesh/obj-long-index.obj', 'v 0 0 0\nf 11111111111111111111111111111111/2/3\n')
w('mesh/obj-empty-face.obj', 'v 0 0 0\nf\n')
w('mesh/obj-ends-mid-word.obj', 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nusemtl')
w('mesh/obj-material-file-is-a-folder.obj', 'mtllib .\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n')
w('mesh/obj-unterminated-material.obj', 'mtllib obj-unterminated-material.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\n')
w('mesh/obj-unterminated-material.mtl', 'newmtl a\nmap_Kd')

# ---- 3DS -------------------------------------------------------------
def chunk(cid, payload): return struct.pack('<Hi', cid, 6 + len(payload)) + payload
obj_name_unterminated = struct.pack('<Hi', 0x4000, 0x7fff) + b'box'  # object name runs into the end of the file
w('mesh/3ds-name-at-end-of-file.3ds', struct.pack('<Hi', 0x4D4D, 6 + 6 + len(obj_name_unterminated)) +
  struct.pack('<Hi', 0x3D3D, 6 + len(obj_name_unterminated)) + obj_name_unterminated)
w('mesh/3ds-chunk-shorter-than-header.3ds', chunk(0x4D4D, chunk(0x3D3D, struct.pack('<Hi', 0xAFFF, 0) + b'\0' * 16)))
w('mesh/3ds-chunk-longer-than-file.3ds', chunk(0x4D4D, struct.pack('<Hi', 0x3D3D, 0x7ffffff0) + b'\0' * 8))
verts = chunk(0x4110, struct.pack('<H', 3) + struct.pack('<9f', 0, 0, 0, 1, 0, 0, 0, 1, 0))
faces_group = chunk(0x4130, b'mat\0' + struct.pack('<HH', 1, 500))  # group names face 500 of 1
faces = chunk(0x4120, struct.pack('<H', 1) + struct.pack('<4H', 0, 1, 2, 0) + faces_group)
mesh3 = chunk(0x4100, verts + faces)
material = chunk(0xAFFF, chunk(0xA000, b'mat\0'))
w('mesh/3ds-group-face-out-of-range.3ds', chunk(0x4D4D, chunk(0x3D3D, material + chunk(0x4000, b'box\0' + mesh3))))

# ---- .x --------------------------------------------------------------
x_head = 'xof 0303txt 0032\n'
w('mesh/x-face-index-out-of-range.x', x_head + 'Mesh m {\n3;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n0.0;1.0;0.0;;\n1;\n3;0,1,99;;\n}\n')
w('mesh/x-number-at-end-of-file.x', x_head + 'Mesh m {\n3;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n0.0;1.0;0.0')
w('mesh/x-face-material-out-of-range.x', x_head + 'Mesh m {\n3;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n0.0;1.0;0.0;;\n1;\n3;0,1,2;;\n'
  'MeshMaterialList {\n1;\n1;\n7;;\nMaterial {\n1.0;1.0;1.0;1.0;;\n1.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n}\n}\n}\n')

# ---- Quake 3 BSP -------------------------------------------------------
def bsp(faces=None, models=1, verts=3, meshverts=(0, 1, 2), lump_override=None, textures=(b'textures/a',)):
    # lumps: entities, shaders, planes, nodes, leafs, leaffaces, leafbrushes, models, brushes,
    # brushsides, vertices, meshverts, fogs, faces, lightmaps, lightgrid, visdata
    L = [b''] * 17
    L[0] = b'{\n"classname" "worldspawn"\n}\n\0'
    L[1] = b''.join(t.ljust(64, b'\0') + struct.pack('<ii', 0, 0) for t in textures)
    nf = len(faces) if faces is not None else 1
    L[7] = (struct.pack('<6f', -1, -1, -1, 1, 1, 1) + struct.pack('<4i', 0, nf, 0, 0)) * models
    L[10] = b''.join(struct.pack('<3f2f2f3f4B', i, 0, 0, 0, 0, 0, 0, 0, 0, 1, 255, 255, 255, 255) for i in range(verts))
    L[11] = b''.join(struct.pack('<i', m) for m in meshverts)
    if faces is None:
        faces = [dict()]
    fl = b''
    for f in faces:
        d = dict(tex=0, fog=-1, type=1, vi=0, nv=verts, mi=0, nm=len(meshverts), lm=-1, size=(0, 0)); d.update(f)
        fl += struct.pack('<12i', d['tex'], d['fog'], d['type'], d['vi'], d['nv'], d['mi'], d['nm'], d['lm'], 0, 0, 0, 0)
        fl += struct.pack('<12f', *([0.0] * 12)) + struct.pack('<2i', *d['size'])
    L[13] = fl
    off = 8 + 17 * 8
    lumps = b''; data = b''
    for i, l in enumerate(L):
        lumps += struct.pack('<ii', off + len(data), len(l))
        data += l
    if lump_override:
        i, o, n = lump_override
        lumps = lumps[:i * 8] + struct.pack('<ii', o, n) + lumps[i * 8 + 8:]
    return b'IBSP' + struct.pack('<i', 0x2e) + lumps + data
w('mesh/bsp-lump-outside-file.bsp', bsp(lump_override=(10, 0x7ffff000, 0x1000)))
w('mesh/bsp-lump-not-whole-records.bsp', bsp()[:8 + 13*8] + struct.pack('<ii', 8 + 17*8, 7) + bsp()[8 + 14*8:])
w('mesh/bsp-no-models.bsp', bsp(models=0))
w('mesh/bsp-face-vertices-out-of-range.bsp', bsp(faces=[dict(vi=2, nv=50)]))
w('mesh/bsp-mesh-vertex-out-of-range.bsp', bsp(meshverts=(0, 1, 40)))
w('mesh/bsp-patch-larger-than-its-vertices.bsp', bsp(faces=[dict(type=2, size=(33, 33))]))
w('mesh/bsp-model-faces-out-of-range.bsp', bsp()[:0] or bsp(faces=[dict()], models=1).replace(
  struct.pack('<4i', 0, 1, 0, 0), struct.pack('<4i', 5, 100, 0, 0)))

def zipped(entries, method=zipfile.ZIP_DEFLATED):
    b = io.BytesIO()
    with zipfile.ZipFile(b, 'w', method) as z:
        for n, d in entries:
            i = zipfile.ZipInfo(n, (2020, 1, 1, 0, 0, 0)); i.compress_type = method; z.writestr(i, d)
    return b.getvalue()
w('archive/pk3-level-faces-out-of-range.pk3', zipped([('maps/20kdm2.bsp', bsp(faces=[dict(vi=2, nv=50)]))]))
w('archive/pk3-level-without-models.pk3', zipped([('maps/20kdm2.bsp', bsp(models=0))]))
# Texture names of a level and materials of a model that all find two
# entries (the archive ignores case and folders): one unpacks to more than
# any image file (336 MiB), the other to 96 MiB that no loader takes. Each is
# to be unpacked at most once a load.
names = [b'textures/a/huge', b'TEXTURES/B/HUGE', b'textures/a/big', b'other/Big', b'big']
mtl = ''.join('newmtl m%d\nmap_Kd %s.tga\n' % (i, n.decode()) for i, n in enumerate(names))
obj = 'mtllib model.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n' + ''.join('usemtl m%d\nf 1 2 3\n' % i for i in range(len(names)))
w('archive/pk3-level-textures-find-one-huge-entry.pk3', zipped([('maps/20kdm2.bsp', bsp(textures=names)),
  ('model.obj', obj), ('model.mtl', mtl), ('huge.tga', b'\0' * (336 << 20)), ('big.tga', b'\0' * (96 << 20))]))

# ---- images ----------------------------------------------------------
def bmp(w_, h_, bpp, data, compression=0, palette=b'', datasize=None, offset=None):
    off = offset if offset is not None else 54 + len(palette)
    ds = len(data) if datasize is None else datasize
    return (b'BM' + struct.pack('<IIIIIIHHIIIIII', off + len(data), 0, off, 40, w_, h_, 1, bpp, compression, ds,
            2835, 2835, 0, 0) + palette + data)
pal = b''.join(struct.pack('<4B', i, i, i, 0) for i in range(256))
w('image/bmp-rle8-runs-past-image.bmp', bmp(4, 4, 8, bytes([255, 7] * 20) + bytes([0, 2, 255, 255]) + bytes([0, 40]) + b'\1' * 8, 1, pal))
w('image/bmp-rle4-runs-past-image.bmp', bmp(4, 4, 4, bytes([255, 0x12] * 20) + bytes([0, 60]) + b'\x11' * 30, 2, pal[:64]))
w('image/bmp-huge-size.bmp', bmp(0x7fffffff, 0x7fffffff, 24, b'\0' * 16))
w('image/bmp-palette-image-without-palette.bmp', bmp(8, 8, 8, bytes(range(64))))
w('image/bmp-short-pixel-data.bmp', bmp(64, 64, 24, b'\x80' * 10))
w('image/bmp-data-offset-outside-file.bmp', bmp(4, 4, 24, b'\0' * 48, offset=0x7fff0000))
w('image/bmp-16bit-odd-width.bmp', bmp(3, 3, 16, b'\x11' * 24))
def tga(w_, h_, depth, itype, data, cmap=b'', cmap_len=0, cmap_size=0):
    return struct.pack('<BBBHHBHHHHBB', 0, 1 if cmap_len else 0, itype, 0, cmap_len, cmap_size, 0, 0, w_, h_, depth, 0) + cmap + data
w('image/tga-rle-runs-past-image.tga', tga(2, 2, 24, 10, bytes([0xff, 1, 2, 3]) * 8))
w('image/tga-raw-packet-past-image.tga', tga(2, 2, 32, 10, bytes([0x7f]) + b'\1' * 600))
w('image/tga-short-palette.tga', tga(4, 4, 8, 1, bytes([200] * 16), cmap=b'\0\0\xff\0\xff\0', cmap_len=2, cmap_size=24))
w('image/tga-palette-image-without-palette.tga', tga(4, 4, 8, 1, bytes([200] * 16)))
w('image/tga-unknown-depth.tga', tga(4, 4, 13, 2, b'\0' * 64))
w('image/tga-size-overflows.tga', tga(65535, 65535, 32, 2, b'\0' * 64))
jpg = subprocess.run(['convert', '-size', '24x16', 'gradient:red-blue', 'jpg:-'], stdout=subprocess.PIPE, check=True).stdout
w('image/jpg-truncated.jpg', jpg[:len(jpg) // 2])
w('image/jpg-header-only.jpg', jpg[:200])
sof = jpg.find(b'\xff\xc0')
w('image/jpg-huge-width.jpg', jpg[:sof + 5] + struct.pack('>HH', 16, 60000) + jpg[sof + 9:])
# A progressive file whose last scan comes again thousands of times: every
# scan walks the whole image however short it is.
prog = subprocess.run(['convert', '-size', '1024x1024', 'gradient:red-blue', '-interlace', 'Plane', 'jpg:-'],
                      stdout=subprocess.PIPE, check=True).stdout
def scan_ends(d):  # where each scan's data ends: the first marker after its header
    ends, i = [], d.find(b'\xff\xda')
    while i >= 0:
        j = i + 2 + struct.unpack('>H', d[i + 2:i + 4])[0]
        while not (d[j] == 0xff and d[j + 1] not in (0, *range(0xd0, 0xd8))): j += 1
        ends.append(j); i = d.find(b'\xff\xda', j)
    return ends
ends = scan_ends(prog)
# the shortest scan with the tables defined before it
i = min(range(1, len(ends)), key=lambda k: ends[k] - ends[k - 1])
w('image/jpg-thousands-of-scans.jpg', prog[:ends[-1]] + prog[ends[i - 1]:ends[i]] * 2000 + b'\xff\xd9')
# A progressive header of a huge size: the decoder allocates and walks
# buffers of that size before the first row is asked for.
sof2 = prog.find(b'\xff\xc2')
w('image/jpg-progressive-huge-size.jpg', prog[:sof2 + 5] + struct.pack('>HH', 50000, 50000) + prog[sof2 + 9:ends[0]] + b'\xff\xd9')
def pcx(w_, h_, bpp, planes, bpl, data):
    hd = struct.pack('<BBBBHHHHHH', 10, 5, 1, bpp, 0, 0, w_ - 1, h_ - 1, 72, 72) + b'\0' * 48 + struct.pack('<BBHH', 0, planes, bpl, 1) + b'\0' * 58
    return hd + data
w('image/pcx-zero-run-at-end.pcx', pcx(8, 8, 8, 1, 8, b'\xc0'))
w('image/pcx-runs-past-image.pcx', pcx(4, 4, 8, 1, 4, b'\xff\x07' * 40))
w('image/pcx-line-shorter-than-row.pcx', pcx(64, 4, 8, 1, 2, b'\x01' * 64))
w('image/pcx-planar-1bit-without-palette.pcx', pcx(8, 8, 1, 4, 1, b'\x55' * 64))
# A line length whose product with the planes and the rows overflows an int.
w('image/pcx-line-length-times-rows-overflows.pcx', pcx(4, 16384, 8, 4, 65535, b'\x01' * 64))
w('image/ppm-1bit-rows.ppm', 'P4\n64 64\n' + '\x55' * 600)
w('image/ppm-huge-size.ppm', 'P6\n100000 100000\n255\n' + 'x' * 64)
def sgi(xs, ys, zs, storage, tables=b''):
    h = struct.pack('>HBBHHHHii', 0x1DA, storage, 1, 3, xs, ys, zs, 0, 255) + b'\0' * 4 + b'\0' * 80 + struct.pack('>i', 0)
    return h.ljust(512, b'\0') + tables
w('image/sgi-rle-row-past-file.rgb', sgi(4, 4, 3, 1, struct.pack('>12I', *([0x7ffffff0] * 12)) + struct.pack('>12I', *([400] * 12))))
w('image/sgi-size-overflows.rgb', sgi(65535, 65535, 65535, 0))
# Rows whose packed data is longer than a row can need, all at one place:
# a few megabytes made every row read megabytes.
w('image/sgi-rows-longer-than-they-need.rgb', sgi(4, 4, 1, 1, struct.pack('>4I', *([512 + 32] * 4)) +
  struct.pack('>4I', *([64] * 4)) + bytes([0x84, 1, 2, 3, 4]) * 12 + b'\0' * 4))

# ---- fonts -----------------------------------------------------------
tiny = bmp(4, 4, 24, b'\xff' * 48)
w('font/font.bmp', tiny)
def xfont(body): return '<?xml version="1.0"?>\n<font type="bitmap">\n' + body + '\n</font>\n'
w('font/xml-character-without-character.xml', xfont('<Texture index="0" filename="font.bmp" hasAlpha="true" />\n<c r="0, 0, 2, 2" />'))
w('font/xml-huge-texture-index.xml', xfont('<Texture index="2000000000" filename="font.bmp" hasAlpha="true" />\n<c c="A" r="0, 0, 2, 2" />'))
w('font/xml-character-from-missing-texture.xml', xfont('<Texture index="0" filename="font.bmp" hasAlpha="true" />\n<c c="A" r="0, 0, 2, 2" i="5" />'))
w('font/xml-no-characters.xml', xfont('<Texture index="0" filename="font.bmp" hasAlpha="true" />'))
w('font/xml-cut-in-attribute.xml', '<?xml version="1.0"?>\n<font type="bitmap">\n<c c')
w('font/xml-cut-in-comment.xml', '<?xml version="1.0"?>\n<font type="bitmap">\n<!-- a comment that never ends')
w('font/xml-cut-in-definition.xml', '<?xml version="1.0"')
w('font/bmp-font-short-pixel-data.bmp', bmp(64, 64, 24, b'\x80' * 10))

# ---- archives --------------------------------------------------------
good = zipped([('model.md2', md2()), ('skin.bmp', tiny)])
z = bytearray(good); z[26:28] = b'\xff\xff'  # local header name length 65535 (negative as s16)
w('archive/zip-name-length-negative.zip', bytes(z))
z = bytearray(good); z[6:8] = struct.pack('<H', 8)  # sizes in a data descriptor: go to the central directory
w('archive/zip-descriptor-without-end-record.zip', bytes(z[:good.find(b'PK\x05\x06')]))
z = bytearray(good); z[18:26] = struct.pack('<II', 0x7ffffff0, 0x7fffffff)
w('archive/zip-entry-larger-than-archive.zip', bytes(z))
z = bytearray(zipped([('model.md2', zlib.compress(b'x' * 10)[2:-4])], zipfile.ZIP_STORED)); z[8:10] = struct.pack('<H', 8); z[22:26] = struct.pack('<I', 0x3fffffff)
w('archive/zip-entry-unpacks-beyond-ratio.zip', bytes(z))
def gz(flags, rest): return b'\x1f\x8b\x08' + bytes([flags]) + b'\0' * 6 + rest
w('archive/gzip-name-without-end.zip', gz(0x08, b'model.md2'))
w('archive/gzip-comment-without-end.zip', gz(0x10, b'a comment'))
name = b'model.md2'
aes_extra = struct.pack('<HH', 0x9901, 7) + struct.pack('<H2sBH', 2, b'AE', 200, 8)
local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 51, 1, 99, 0, 0, 0, 40, 40, len(name), len(aes_extra)) + name + aes_extra + b'\0' * 40
w('archive/zip-aes-strength-out-of-range.zip', local)
odd_extra = struct.pack('<HH', 0x9901, 3) + b'\0' * 3
local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 51, 1, 99, 0, 0, 0, 4, 4, len(name), len(odd_extra)) + name + odd_extra + b'\0' * 4
w('archive/zip-aes-extra-field-odd-length.zip', local)

# ---- B3D -------------------------------------------------------------
def b3(name, payload): return name + struct.pack('<i', len(payload)) + payload
node_head = b'n\0' + struct.pack('<10f', 0, 0, 0, 1, 1, 1, 1, 0, 0, 0)
vrts = b3(b'VRTS', struct.pack('<3i', 0, 0, 0) + struct.pack('<9f', 0, 0, 0, 1, 0, 0, 0, 1, 0))
tris = b3(b'TRIS', struct.pack('<i', -1) + struct.pack('<3i', 0, 1, 2))
mesh = b3(b'MESH', struct.pack('<i', -1) + vrts + tris)
w('mesh/b3d-weight-vertex-out-of-range.b3d', b3(b'BB3D', struct.pack('<i', 1) +
  b3(b'NODE', node_head + mesh + b3(b'BONE', struct.pack('<If', 9999, 1.0)))))
w('mesh/b3d-triangle-brush-out-of-range.b3d', b3(b'BB3D', struct.pack('<i', 1) +
  b3(b'NODE', node_head + b3(b'MESH', struct.pack('<i', -1) + vrts + b3(b'TRIS', struct.pack('<i', 40) + struct.pack('<3i', 0, 1, 2))))))
brus = b3(b'BRUS', struct.pack('<i', 1) + b'b\0' + struct.pack('<5f', 1, 1, 1, 1, 0) + struct.pack('<3i', 1, 0, 0))
texs = b3(b'TEXS', b't.png\0' + struct.pack('<2i', 1, 2) + struct.pack('<5f', 0, 0, 1, 1, 0))
w('mesh/b3d-mesh-brush-out-of-range.b3d', b3(b'BB3D', struct.pack('<i', 1) + texs + brus +
  b3(b'NODE', node_head + b3(b'MESH', struct.pack('<i', 0x0bffffff) + vrts + tris))))
w('mesh/b3d-textures-after-materials.b3d', b3(b'BB3D', struct.pack('<i', 1) + texs + brus + texs * 40 +
  b3(b'NODE', node_head + b3(b'MESH', struct.pack('<i', 0) + vrts + b3(b'TRIS', struct.pack('<i', 0) + struct.pack('<3i', 0, 1, 2))))))
w('mesh/b3d-chunk-past-its-parent.b3d', b'BB3D' + struct.pack('<i', 12) + struct.pack('<i', 1) + b'NODE' + struct.pack('<i', 0x7ffffff0) + node_head)

# ---- MS3D ------------------------------------------------------------
def ms3d(vertex_index=2, group=0):
    d = b'MS3D000000' + struct.pack('<i', 4)
    d += struct.pack('<H', 3) + b''.join(struct.pack('<B3fbB', 0, i, 0, 0, -1, 1) for i in range(3))
    d += struct.pack('<H', 1) + struct.pack('<H3H', 0, 0, 1, vertex_index) + struct.pack('<9f3f3f', *([0.0] * 15)) + struct.pack('<BB', 1, group)
    d += struct.pack('<H', 1) + struct.pack('<B', 0) + b'g'.ljust(32, b'\0') + struct.pack('<HHb', 1, 0, -1)
    d += struct.pack('<H', 0) + struct.pack('<2fi', 25, 0, 1) + struct.pack('<H', 0)
    return d
w('mesh/ms3d-triangle-vertex-out-of-range.ms3d', ms3d(vertex_index=500))
w('mesh/ms3d-triangle-group-out-of-range.ms3d', ms3d(group=9))
def ms3d_group_past_end():
    d = ms3d()
    g = d.find(b'g'.ljust(32, b'\0'))
    return d[:g + 32] + struct.pack('<H', 60000) + d[g + 34:g + 40]
w('mesh/ms3d-group-triangles-past-end.ms3d', ms3d_group_past_end())
w('mesh/ms3d-shorter-than-its-header.ms3d', b'MS3D000000' + struct.pack('<i', 4))

# ---- .x normals --------------------------------------------------------
w('mesh/x-normal-index-out-of-range.x', x_head + 'Mesh m {\n3;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n0.0;1.0;0.0;;\n1;\n3;0,1,2;;\n'
  'MeshNormals {\n1;\n0.0;0.0;1.0;;\n1;\n3;0,0,77;;\n}\n}\n')
w('mesh/x-huge-vertex-count.x', x_head + 'Mesh m {\n2000000000;\n0.0;0.0;0.0;;\n}\n')
w('mesh/b3d-brush-texture-count-huge.b3d', b3(b'BB3D', struct.pack('<i', 1) + b3(b'BRUS', struct.pack('<I', 0x7fffffff) + b'b\0' + struct.pack('<5f', 1, 1, 1, 1, 0) + struct.pack('<3i', 1, 0, 0))))
w('mesh/b3d-name-at-end-of-file.b3d', b3(b'BB3D', struct.pack('<i', 1) + b3(b'NODE', b'name without end')))

# ---- Quake textures (.wal, Half-Life .wal2, .lmp) -----------------------
def wal(w_, h_, offset=100, pixels=b''):
    return b'tex'.ljust(32, b'\0') + struct.pack('<6I', w_, h_, offset, 0, 0, 0) + b''.ljust(32, b'\0') + struct.pack('<3i', 0, 0, 0) + pixels
w('image/wal-shorter-than-its-header.wal', wal(4, 4)[:40])
w('image/wal-pixels-past-end.wal', wal(64, 64, offset=0x7ffffff0, pixels=b'\1' * 64))
w('image/wal-huge-size.wal', wal(0xffffffff, 0xffffffff, pixels=b'\1' * 64))
def wal2(w_, h_, offset=40, pixels=b''):
    return b'tex'.ljust(16, b'\0') + struct.pack('<6I', w_, h_, offset, 0, 0, 0) + pixels + b'\0' * 770
w('image/wal2-shorter-than-its-palette.wal2', wal2(4, 4)[:300])
w('image/wal2-pixels-past-palette.wal2', wal2(64, 64, pixels=b'\1' * 16))
w('image/lmp-size-wraps.lmp', struct.pack('<II', 0x10000, 0x10000))

# ---- PLY -------------------------------------------------------------
ply_head = 'ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n' \
           'element face 1\nproperty list uchar int vertex_index\nend_header\n'
w('mesh/ply-empty.ply', b'')
w('mesh/ply-header-without-end.ply', ply_head.replace('end_header\n', ''))
w('mesh/ply-huge-vertex-count.ply', ply_head.replace('vertex 3', 'vertex 4000000000') + '0 0 0\n')
w('mesh/ply-face-vertex-out-of-range.ply', ply_head + '0 0 0\n1 0 0\n0 1 0\n3 0 1 900000\n')
w('mesh/ply-list-longer-than-line.ply', ply_head + '0 0 0\n1 0 0\n0 1 0\n200 0 1 2\n')
w('mesh/ply-line-longer-than-buffer.ply', ply_head + '0 ' * 40000 + '\n')
w('mesh/ply-binary-ends-mid-value.ply', ply_head.replace('ascii', 'binary_little_endian') + '\0\0\x80?\0\0')

# ---- XML in UTF-16/UTF-32 of odd length (fonts, .irrmesh, COLLADA) -------
def wide(text, width, cut):
    data = (b'\xff\xfe\0\0' if width == 4 else b'\xff\xfe') + text.encode('utf-32-le' if width == 4 else 'utf-16-le')
    return data[:len(data) - cut]
w('font/xml-utf32-not-whole-characters.xml', wide(xfont('<Texture index="0" filename="font.bmp" />'), 4, 1))
w('font/xml-utf16-not-whole-characters.xml', wide(xfont('<Texture index="0" filename="font.bmp" />'), 2, 1))
w('mesh/irrmesh-utf32-not-whole-characters.irrmesh', wide('<?xml version="1.0"?>\n<mesh xmlns="http://irrlicht.sourceforge.net/IRRMESH_09_2007" version="1.0">\n<buffer>', 4, 3))

# ---- MD3 -------------------------------------------------------------
def md3(frames=1, tags=0, meshes=1, nverts=3, ntris=1, tri=(0, 1, 2), vstart=None, header_frames=None):
    mesh_head = 4 + 68 + 4 * 9
    o_sh = mesh_head; o_tri = o_sh + 68; o_st = o_tri + 12 * ntris; o_v = o_st + 8 * nverts
    o_end = o_v + 8 * nverts * max(frames, 0)
    m = b'IDP3' + b'm'.ljust(68, b'\0') + struct.pack('<9i', frames, 1, nverts, ntris, o_tri, o_sh, o_st,
                                                      o_v if vstart is None else vstart, o_end)
    m += b's'.ljust(68, b'\0') + struct.pack('<3i', *tri) * ntris + struct.pack('<2f', 0, 0) * nverts
    m += struct.pack('<3h2B', 0, 0, 0, 0, 0) * nverts * max(frames, 0)
    head_size = 4 + 4 + 68 + 4 * 8
    frames = frames if header_frames is None else header_frames
    return b'IDP3' + struct.pack('<i', 15) + b''.ljust(68, b'\0') + struct.pack('<8i', frames, tags, meshes, 0,
           head_size, head_size, head_size, head_size + len(m)) + m
w('mesh/md3-header-only.md3', b'IDP3\n')
w('mesh/md3-huge-counts.md3', md3(header_frames=0x7fffffff, tags=0x7fffffff))
w('mesh/md3-vertices-past-end.md3', md3(vstart=0x7ffffff0))
w('mesh/md3-triangle-vertex-out-of-range.md3', md3(tri=(0, 1, 3000)))

# ---- formats whose loaders are not built ---------------------------------
for ext in ('csm', 'dmf', 'oct', 'smf', 'mdl', 'lwo', 'mesh'):
    w('mesh/%s-format-not-read.%s' % (ext, ext), b'\x01\0\0\0' * 8)

# ---- .irrmesh ----------------------------------------------------------
irrmesh_head = '<?xml version="1.0"?>\n<mesh xmlns="http://irrlicht.sourceforge.net/IRRMESH_09_2007" version="1.0">\n<buffer>\n'
w('mesh/irrmesh-vertices-of-unknown-type.irrmesh', irrmesh_head + '<vertices type="odd" vertexCount="3">\n0 0 0 0 0 1 ffffffff 0 0\n</vertices>\n'
  '<indices indexCount="3">\n0 1 2\n</indices>\n</buffer>\n</mesh>\n')
w('mesh/irrmesh-indices-before-vertices.irrmesh', irrmesh_head + '<indices indexCount="3">\n0 1 2\n</indices>\n</buffer>\n</mesh>\n')
w('mesh/irrmesh-huge-vertex-count.irrmesh', irrmesh_head + '<vertices type="standard" vertexCount="2000000000">\n0 0 0 0 0 1 ffffffff 0 0\n</vertices>\n</buffer>\n</mesh>\n')
w('mesh/md3-tag-name-without-end.md3', md3(tags=1)[:108] + b'T' * 112 + md3(tags=1)[108:])
w('mesh/irrmesh-indices-not-whole-triangles.irrmesh', irrmesh_head + '<vertices type="standard" vertexCount="3">\n'
  '0 0 0 0 0 1 ffffffff 0 0\n1 0 0 0 0 1 ffffffff 0 0\n0 1 0 0 0 1 ffffffff 0 0\n</vertices>\n'
  '<indices indexCount="4">\n0 1 2 0\n</indices>\n</buffer>\n</mesh>\n')

# ---- COLLADA -----------------------------------------------------------
def dae(primitive, vertices=True, array_count=9, values='0 0 0 1 0 0 0 1 0'):
    verts = ('<vertices id="v"><input semantic="POSITION" source="#pos"/></vertices>\n' if vertices else '')
    return ('<?xml version="1.0"?>\n<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">\n'
            '<library_geometries><geometry id="g"><mesh>\n'
            '<source id="pos"><float_array id="pos-array" count="%d">%s</float_array>\n'
            '<technique_common><accessor source="#pos-array" count="3" stride="3"/></technique_common></source>\n'
            '%s%s\n</mesh></geometry></library_geometries>\n'
            '<library_visual_scenes><visual_scene id="s"><node id="n"><instance_geometry url="#g"/></node></visual_scene></library_visual_scenes>\n'
            '<scene><instance_visual_scene url="#s"/></scene>\n</COLLADA>\n') % (array_count, values, verts, primitive)
tri = '<triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>%s</p></triangles>'
w('mesh/dae-index-past-its-values.dae', dae(tri % '0 1 4000'))
w('mesh/dae-negative-index.dae', dae(tri % '0 -1 2'))
w('mesh/dae-triangles-cut-short.dae', dae(tri % '0 1 2 0'))
w('mesh/dae-vertex-input-without-vertices.dae', dae(tri % '0 1 2', vertices=False))
w('mesh/dae-word-in-index-list.dae', dae(tri % '0 1 x 2'))
w('mesh/dae-huge-array-count.dae', dae(tri % '0 1 2', array_count=2000000000))
w('mesh/dae-polygon-of-one-corner.dae', dae('<polygons count="1"><input semantic="VERTEX" source="#v" offset="0"/>'
  '<input semantic="TEXCOORD" source="#pos" offset="0" set="0"/><input semantic="TEXCOORD" source="#pos" offset="0" set="1"/><p>0</p></polygons>'))

# ---- second round: colour converters' rows, .x binary words, nesting ------
# A 4-bit image of odd width: the converter reads a byte more a row than
# the padding left room for (170 bytes, as found).
w('image/pcx-4bit-odd-width.pcx', pcx(3, 21, 4, 1, 2, b'\xc2\x11' * 21))
def psd(w_, h_, channels, compression, body):
    return (b'8BPS' + struct.pack('>H6xHIIHH', 1, channels, h_, w_, 8, 3) + struct.pack('>III', 0, 0, 0) +
            struct.pack('>H', compression) + body)
# PackBits runs longer than their row (a literal of 128, a repeat of 128).
w('image/psd-runs-past-row.psd', psd(4, 2, 3, 1, struct.pack('>6H', *([130] * 6)) + (b'\x7f' + b'\x55' * 128 + b'\x81\x66') * 6))
w('image/psd-huge-size.psd', psd(0x7fffffff, 0x7fffffff, 3, 0, b'\0' * 64))
# A header of 8192x8192 whose data libjpeg fails on (a table of the wrong
# length after the first bytes of the scan): the pixels allocated for the
# header's size were never given back.
sos = jpg.find(b'\xff\xda')
scan = sos + 2 + struct.unpack('>H', jpg[sos + 2:sos + 4])[0]
w('image/jpg-fails-after-huge-header.jpg', jpg[:sof + 5] + struct.pack('>HH', 8192, 8192) + jpg[sof + 9:scan] +
  jpg[scan:scan + 16] + b'\xff\xdb\x00\x03\x00\xff\xd9')
xbin = b'xof 0303bin 0032'
w('mesh/x-binary-name-longer-than-file.x', xbin + b'\x01\x00\xf0\xff\xff\x7f' + b'Mesh')
w('mesh/x-binary-float-list-past-end.x', xbin + b'\x07\x00\xff\xff\xff\x0f\x0a\x00')
w('mesh/x-string-at-end-of-file.x', x_head + 'Material m {\n1.0;1.0;1.0;1.0;;\n1.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n'
  'TextureFilename {\n"t')
# Nested thousands of levels deep: each loader followed the nesting by
# recursion until the stack ran out (tests/test_hostile_files.cpp loads
# every file with a small stack). The .x frames have names of their own: one
# named as a frame around it is refused before its depth is reached.
deep = 2000
node = b''
for _ in range(deep): node = b3(b'NODE', node_head + node)
w('mesh/b3d-nodes-nested-2000-deep.b3d', b3(b'BB3D', struct.pack('<i', 1) + node))
w('mesh/x-frames-nested-2000-deep.x', x_head + ''.join('Frame f%d {\n' % i for i in range(deep)) + '}\n' * deep)
w('mesh/dae-nodes-nested-2000-deep.dae', '<?xml version="1.0"?>\n<COLLADA version="1.4.1">\n<library_nodes>' +
  '<node id="n">' * deep + '</node>' * deep + '</library_nodes>\n</COLLADA>\n')
w('mesh/x-binary-word-cut-off.x', xbin + b'\x01\x00\x05\x00')
# A visual scene the library's end tag closes (found by the fuzzer, leak
# detection on): its prefab was kept for ever.
w('mesh/dae-visual-scene-left-open.dae', '<?xml version="1.0"?>\n<COLLADA version="1.4.1">\n<library_visual_scenes>'
  '<visual_scene id="s"><node id="n"/></library_visual_scenes>\n</COLLADA>\n')

# ---- B3D vertex texture coordinates -------------------------------------
# The set count and the size of a set are signed in the file: a negative one
# passed the check against the stack buffer a vertex's coordinates are read
# into (the whole rest of the chunk read onto the stack) or made the count of
# values per vertex 0 (a division by zero).
def b3d_vrts(sets, size):
    v = b3(b'VRTS', struct.pack('<3i', 0, sets, size) + struct.pack('<f', 1.0) * 96)
    return b3(b'BB3D', struct.pack('<i', 1) + b3(b'NODE', node_head + b3(b'MESH', struct.pack('<i', -1) + v + tris)))
w('mesh/b3d-texture-coordinate-size-negative.b3d', b3d_vrts(1, -1))
w('mesh/b3d-texture-coordinate-sets-negative.b3d', b3d_vrts(-1, 3))

# ---- MY3D ----------------------------------------------------------------
def my3d_mesh(faces=((0, 1, 2),), tfaces=None, nverts=3, vert_count=None, channels=1, channel_count=None):
    d = struct.pack('<H', 0x3100) + b'm'.ljust(256, b'\0') + struct.pack('<2I', 0, channels if channel_count is None else channel_count)
    d += struct.pack('<Hi', 0x3101, nverts if vert_count is None else vert_count)
    d += b''.join(struct.pack('<3f4i3f', i, i % 2, 0, 255, 255, 255, 255, 0, 0, 1) for i in range(nverts))
    d += struct.pack('<Hi', 0x3102, len(faces)) + b''.join(struct.pack('<3I', *f) for f in faces)
    tfaces = faces if tfaces is None else tfaces
    for _ in range(channels):
        d += struct.pack('<Hi', 0x3103, nverts) + b''.join(struct.pack('<2f', i, 0) for i in range(nverts))
        d += struct.pack('<Hi', 0x3104, len(tfaces)) + b''.join(struct.pack('<3I', *f) for f in tfaces)
    return d
def my3d(meshes, materials=1, mesh_count=1):
    d = struct.pack('<IH', 0x4d593344, 3) + struct.pack('<H', 0x1000) + struct.pack('<8i', *([0] * 8))
    d += struct.pack('<2i', materials, mesh_count)
    d += struct.pack('<H', 0x2000)
    for m in range(materials):
        d += struct.pack('<H', 0x2100) + b'skin'.ljust(256, b'\0') + struct.pack('<I', m)
        d += struct.pack('<16i', *([255] * 16)) + struct.pack('<2fI', 0, 0, 0)
    return d + struct.pack('<H', 0x3000) + meshes + struct.pack('<H', 0xffff)
w('mesh/my3d-face-vertex-out-of-range.my3d', my3d(my3d_mesh(faces=((0, 1, 0x10000000),))))
w('mesh/my3d-fewer-texture-faces-than-faces.my3d', my3d(my3d_mesh(faces=((0, 1, 2),) * 2, tfaces=())))
w('mesh/my3d-vertex-count-huge.my3d', my3d(my3d_mesh(vert_count=0x7ffffff0)))
# found by the fuzzer: a channel count read as negative read no channel
w('mesh/my3d-texture-channel-count-negative.my3d', my3d(my3d_mesh(channels=0, channel_count=0x80000000)))

# ---- LMTS ----------------------------------------------------------------
def lmts(subsets=((0, 1, 0, 0),), ntris=1, tri_count=None, name=b't.png'.ljust(256, b'\0'), flags=0):
    d = struct.pack('<3I2HI2H', 0x53544D4C, 4, 24, 1, len(subsets), ntris if tri_count is None else tri_count, 12, 28)
    d += struct.pack('<I', 0x54584554) + name + struct.pack('<H', flags)
    d += struct.pack('<I', 0x53425553) + b''.join(struct.pack('<2I2H', *s) for s in subsets)
    d += struct.pack('<I', 0x53495254) + b''.join(struct.pack('<7f', i, i % 2, 0, 0, 0, 0, 0) for i in range(3 * ntris))
    return d
w('mesh/lmts-subset-past-triangles.lmts', lmts(subsets=((0x10000000, 1, 0, 0),)))
w('mesh/lmts-subset-count-past-triangles.lmts', lmts(subsets=((0, 0x7fff, 0, 0),)))
w('mesh/lmts-triangle-count-huge.lmts', lmts(tri_count=0x55555556))
w('mesh/lmts-texture-name-without-end.lmts', lmts(name=b'n' * 256, flags=0x0101))

# ---- .x frame cycles -------------------------------------------------------
# A frame that takes the name of a frame it lies in becomes its own ancestor:
# computing the joints' matrices followed the cycle until the stack ran out.
w('mesh/x-frame-its-own-ancestor.x', x_head + 'Frame r {\nFrame a {\nFrame a {\n}\n}\n'
  'Mesh m {\n3;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n0.0;1.0;0.0;;\n1;\n3;0,1,2;;\n}\n}\n')
# Each frame named twice in the next: the joints were reached once for each
# way down to them, 2^40 times for the deepest.
w('mesh/x-frame-named-under-many-frames.x', x_head + 'Frame f0 {\n}\n' +
  ''.join('Frame f%d {\nFrame f%d {\n}\nFrame f%d {\n}\n}\n' % (k, k - 1, k - 1) for k in range(1, 41)))
