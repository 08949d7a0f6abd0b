/** Measure the benchmark reads: the print data, its QR and the document built. */
export const MARCA_MONTAGEM = 'impressao:montagem';
