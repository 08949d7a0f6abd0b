import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from '@playwright/test';

export interface Pdf {
  caminho: string;
  paginas: number;
  largura: number;
  altura: number;
  texto: string;
}

/** Chromium prints the document on its own page size; poppler reads the result back (sizes in points). */
export async function imprimirPdf(page: Page, html: string): Promise<Pdf> {
  const outra = await page.context().newPage();
  await outra.setContent(html);
  const pdf = await outra.pdf({ preferCSSPageSize: true, printBackground: true });
  await outra.close();
  const caminho = join(mkdtempSync(join(tmpdir(), 'kelvora-pdf-')), 'doc.pdf');
  writeFileSync(caminho, pdf);
  const info = execFileSync('pdfinfo', [caminho], { encoding: 'utf8' });
  const [, largura, altura] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info)!;
  return {
    caminho,
    paginas: Number(/Pages:\s+(\d+)/.exec(info)![1]),
    largura: Number(largura),
    altura: Number(altura),
    texto: execFileSync('pdftotext', ['-layout', caminho, '-'], { encoding: 'utf8' }),
  };
}
