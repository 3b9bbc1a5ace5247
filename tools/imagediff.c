/*
 * imagediff: how far a picture has drifted from a stored one.
 *
 *   imagediff STORED NEW [BLOCK LEVEL SHARE]
 *
 * Both PNG images are cut into squares of BLOCK x BLOCK pixels (16 unless
 * given) and each square is reduced to its mean colour. A square differs
 * when one of its mean channels lies more than LEVEL (0-255, 24 unless
 * given) from the stored one's; the pictures match while at most SHARE
 * percent (0.2 unless given) of the squares differ. Averaging over squares
 * lets small differences in how pixels are rounded pass, while a missing
 * object, changed text, a black frame or a camera looking elsewhere changes
 * the mean of whole squares. Pictures with random parts (particles) take
 * larger squares, a higher level and a larger share.
 *
 * Prints one line with the figures. Exit status: 0 the pictures match,
 * 1 they differ (or their sizes do), 2 an image could not be read.
 */
#include <png.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct Picture {
    png_image info;
    unsigned char* rgb;
} Picture;

static int load(const char* file, Picture* p) {
    memset(&p->info, 0, sizeof p->info);
    p->info.version = PNG_IMAGE_VERSION;
    p->rgb = NULL;
    if (!png_image_begin_read_from_file(&p->info, file)) {
        fprintf(stderr, "imagediff: cannot read %s: %s\n", file, p->info.message);
        return 0;
    }
    p->info.format = PNG_FORMAT_RGB;
    p->rgb = malloc(PNG_IMAGE_SIZE(p->info));
    if (!p->rgb || !png_image_finish_read(&p->info, NULL, p->rgb, 0, NULL)) {
        fprintf(stderr, "imagediff: cannot read %s: %s\n", file, p->rgb ? p->info.message : "out of memory");
        png_image_free(&p->info);
        free(p->rgb);
        return 0;
    }
    return 1;
}

/* The mean of one channel over the square at (bx, by), clipped to the image. */
static double mean(const Picture* p, unsigned bx, unsigned by, unsigned block, int channel) {
    const unsigned w = p->info.width, h = p->info.height;
    unsigned x, y, n = 0;
    double sum = 0.0;
    for (y = by * block; y < (by + 1) * block && y < h; y++)
        for (x = bx * block; x < (bx + 1) * block && x < w; x++, n++) sum += p->rgb[(y * w + x) * 3 + channel];
    return sum / n;
}

int main(int argc, char** argv) {
    Picture a, b;
    unsigned block = 16, bx, by, across, down, squares, differing = 0;
    double level = 24.0, share = 0.2, worst = 0.0, total = 0.0, d, percent;
    int c, status;

    if (argc != 3 && argc != 6) {
        fprintf(stderr, "usage: imagediff STORED NEW [BLOCK LEVEL SHARE]\n");
        return 2;
    }
    if (argc == 6) {
        block = (unsigned)atoi(argv[3]);
        level = atof(argv[4]);
        share = atof(argv[5]);
        if (block < 1) {
            fprintf(stderr, "imagediff: the block size must be at least 1\n");
            return 2;
        }
    }
    if (!load(argv[1], &a)) return 2;
    if (!load(argv[2], &b)) {
        free(a.rgb);
        return 2;
    }
    if (a.info.width != b.info.width || a.info.height != b.info.height) {
        printf("%s is %ux%u, %s is %ux%u\n", argv[1], a.info.width, a.info.height, argv[2], b.info.width,
               b.info.height);
        free(a.rgb);
        free(b.rgb);
        return 1;
    }

    across = (a.info.width + block - 1) / block;
    down = (a.info.height + block - 1) / block;
    squares = across * down;
    for (by = 0; by < down; by++) {
        for (bx = 0; bx < across; bx++) {
            double most = 0.0;
            for (c = 0; c < 3; c++) {
                d = mean(&a, bx, by, block, c) - mean(&b, bx, by, block, c);
                if (d < 0) d = -d;
                if (d > most) most = d;
            }
            total += most;
            if (most > worst) worst = most;
            if (most > level) differing++;
        }
    }
    percent = 100.0 * differing / squares;
    status = percent > share ? 1 : 0;
    printf("%s: %u of %u squares of %ux%u differ by more than %g (%.2f%%, %g%% allowed); mean difference %.2f, "
           "largest %.1f\n",
           status ? "drifted" : "matches", differing, squares, block, block, level, percent, share, total / squares,
           worst);
    free(a.rgb);
    free(b.rgb);
    return status;
}
