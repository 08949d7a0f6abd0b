/** What the order printouts say when the store wrote no terms of its own; the settings page compares against it. */
export const TERMOS_PADRAO = [
  '1. O prazo para retirada do aparelho é de 90 dias contados do aviso de conclusão do serviço.',
  '2. A garantia de {garantia} dias cobre exclusivamente o serviço executado e as peças substituídas descritas nesta ordem.',
  '3. A garantia não cobre danos por queda, contato com líquidos, oxidação, mau uso, violação de lacre ou intervenção de terceiros.',
  '4. Aparelhos que tiveram contato com líquido podem apresentar falhas posteriores sem relação com o serviço executado.',
  '5. A loja não se responsabiliza por dados armazenados no aparelho. Faça cópia de segurança antes de deixá-lo.',
  '6. O orçamento tem validade de 15 dias.',
].join('\n');

/** The store's terms (or the default ones) with the order's warranty days and the store name filled in. */
export function preencherTermos(termosDaLoja: string | null | undefined, garantiaDias: number, nomeLoja: string): string {
  return (termosDaLoja ?? TERMOS_PADRAO)
    .replaceAll('{garantia}', String(Math.trunc(garantiaDias)))
    .replaceAll('{loja}', nomeLoja);
}
