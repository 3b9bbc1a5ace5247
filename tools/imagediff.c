/*
 * imagediff: how far a picture has drifted from a stored one.
 *
 *   imagediff STORED NEW [TOLERANCE]
 *
 * TOLERANCE is one of two kinds (pixels:12:64:0.5 unless given):
 *
 *   pixels:LEVEL:COUNT:MEAN   pixel by pixel. A pixel differs when one of its
 *       channels lies more than LEVEL (0-255) from the stored one's; the
 *       pictures match while at most COUNT pixels differ and the mean, over
 *       all pixels, of each pixel's largest channel difference is at most
 *       MEAN. For pictures drawn the same on every run: a few pixels rounded
 *       otherwise pass, while a small object gone, a shift by a pixel or two,
 *       or every pixel lighter or darker does not.
 *   squares:BLOCK:LEVEL:SHARE   both pictures are cut into squares of
 *       BLOCK x BLOCK pixels, each reduced to its mean colour; a square
 *       differs when one of its mean channels lies more than LEVEL from the
 *       stored one's, and the pictures match while at most SHARE percent of
 *       the squares differ. For pictures with random parts (particles),
 *       where only whole regions tell.
 *
 * Prints one line with the figures. Exit status: 0 the pictures match,
 * 1 they differ (or their sizes do), 2 an image could not be read or the
 * tolerance is not one of these.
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

static int compareSquares(const Picture* a, const Picture* b, unsigned block, double level, double share) {
    unsigned bx, by, across, down, squares, differing = 0;
    double worst = 0.0, total = 0.0, d, percent;
    int c, status;

    across = (a->info.width + block - 1) / block;
    down = (a->info.height + block - 1) / block;
    squares = across * down;
    for (by = 0; by < down; by++) {
        for (bx = 0; bx < across; bx++) {
            double most = 0.0;
            for (c = 0; c < 3; c++) {
                d = mean(a, bx, by, block, c) - mean(b, bx, by, block, c);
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
    return status;
}

static int comparePixels(const Picture* a, const Picture* b, int level, unsigned long count, double bound) {
    const unsigned long pixels = (unsigned long)a->info.width * a->info.height;
    unsigned long i, differing = 0;
    int c, worst = 0, status;
    double total = 0.0;

    for (i = 0; i < pixels; i++) {
        int most = 0;
        for (c = 0; c < 3; c++) {
            int d = a->rgb[i * 3 + c] - b->rgb[i * 3 + c];
            if (d < 0) d = -d;
            if (d > most) most = d;
        }
        total += most;
        if (most > worst) worst = most;
        if (most > level) differing++;
    }
    status = differing > count || total / pixels > bound ? 1 : 0;
    printf("%s: %lu of %lu pixels differ by more than %d (%lu allowed); mean difference %.3f (%g allowed), "
           "largest %d\n",
           status ? "drifted" : "matches", differing, pixels, level, count, total / pixels, bound, worst);
    return status;
}

int main(int argc, char** argv) {
    Picture a, b;
    const char* tolerance = argc == 4 ? argv[3] : "pixels:12:64:0.5";
    char kind[16];
    double first, second, third;
    char rest;
    int status;

    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: imagediff STORED NEW [pixels:LEVEL:COUNT:MEAN | squares:BLOCK:LEVEL:SHARE]\n");
        return 2;
    }
    if (sscanf(tolerance, "%15[a-z]:%lf:%lf:%lf%c", kind, &first, &second, &third, &rest) != 4 ||
        (strcmp(kind, "pixels") && strcmp(kind, "squares")) || first < 0 || second < 0 || third < 0 ||
        (!strcmp(kind, "squares") && first < 1)) {
        fprintf(stderr, "imagediff: the tolerance %s is not pixels:LEVEL:COUNT:MEAN or squares:BLOCK:LEVEL:SHARE "
                        "(squares of at least 1 pixel)\n", tolerance);
        return 2;
    }
    if (!load(argv[1], &a)) return 2;
    if (!load(argv[2], &b)) {
        free(a.rgb);
        return 2;
    }
    if (a.info.width != b.info.width || a.info.height != b.info.height) {
        printf("%s is %ux%u, %s is %ux%u\n", argv[1], a.info.width, a.info.height, argv[2], b.info.width,
               b.info.height);
        status = 1;
    } else if (!strcmp(kind, "pixels")) {
        status = comparePixels(&a, &b, (int)first, (unsigned long)second, third);
    } else {
        status = compareSquares(&a, &b, (unsigned)first, second, third);
    }
    free(a.rgb);
    free(b.rgb);
    return status;
}
