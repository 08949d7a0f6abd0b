import type { ButtonHTMLAttributes } from 'react';

export type VarianteBotao = 'primario' | 'secundario' | 'fantasma' | 'perigo';

const VARIANTE: Record<VarianteBotao, string> = {
  primario: 'bg-acento text-white hover:bg-acento-forte border border-transparent',
  secundario: 'bg-superficie text-texto border border-borda-forte hover:bg-superficie-hover',
  fantasma: 'bg-transparent text-texto-fraco border border-transparent hover:bg-superficie-hover',
  perigo: 'bg-transparent text-erro border border-erro hover:bg-erro-fraco',
};

const TAMANHO = { sm: 'h-8 px-3 text-xs', md: 'h-9 px-4 text-sm' } as const;

export interface PropsBotao extends ButtonHTMLAttributes<HTMLButtonElement> {
  variante?: VarianteBotao;
  tamanho?: keyof typeof TAMANHO;
}

export function Botao({ variante = 'secundario', tamanho = 'md', type = 'button', className = '', ...resto }: PropsBotao) {
  return (
    <button
      type={type}
      className={`inline-flex items-center justify-center gap-2 rounded-md font-medium transition-colors cursor-pointer disabled:cursor-not-allowed disabled:opacity-40 ${VARIANTE[variante]} ${TAMANHO[tamanho]} ${className}`}
      {...resto}
    />
  );
}
