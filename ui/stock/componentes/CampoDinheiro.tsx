import { Campo, type PropsCampo } from '../../core/kit';
import { lerMoeda, mascaraMoeda } from '../../core/formatacao';

type Props = Omit<PropsCampo, 'value' | 'onChange'> & { value: string; onValor: (valor: string) => void };

/** Money typed as cents from the right; erased to zero, it is empty (no value given). */
export function CampoDinheiro({ onValor, ...resto }: Props) {
  return (
    <Campo
      prefixo="R$"
      inputMode="numeric"
      placeholder="0,00"
      onChange={(e) => onValor(lerMoeda(e.target.value) === 0 ? '' : mascaraMoeda(e.target.value))}
      {...resto}
    />
  );
}
